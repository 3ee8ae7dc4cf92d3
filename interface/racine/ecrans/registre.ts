// The fixed registry of screens. The shell reads the title and the four display flags; the other fields are the
// navigation contract each screen keeps, written down once so every screen's issue builds against the same table.
import type { CleEcran } from '../navigation/types';

export interface DescripteurEcran {
  ecran: CleEcran;
  role: 'racine' | 'module_principal' | 'secondaire';
  titreDefaut: string;
  pointsEntree: readonly string[];
  destinationsSortie: readonly string[];
  comportementRetour: string;
  comportementFermer: string;
  protectionSaisie: boolean;
  barresRequises: readonly ('superieure' | 'inferieure' | 'contextuelle')[];
  afficherBarreContextuelle: boolean;
  afficherBarreInferieure: boolean;
  afficherBoutonAccueil: boolean;
}

const MENUS = ['menu_modules', 'menu_plus'] as const;
const SORTIE_SECONDAIRE = ['precedent', 'accueil'] as const;
const REVENIR = "Revient à l'écran précédent";

function secondaire(
  ecran: CleEcran,
  titreDefaut: string,
  pointsEntree: readonly string[],
  comportementRetour = "Dépile l'historique réel",
  destinationsSortie: readonly string[] = SORTIE_SECONDAIRE,
): DescripteurEcran {
  return {
    ecran,
    role: 'secondaire',
    titreDefaut,
    pointsEntree,
    destinationsSortie,
    comportementRetour,
    comportementFermer: REVENIR,
    protectionSaisie: false,
    barresRequises: ['superieure', 'contextuelle'],
    afficherBarreContextuelle: true,
    afficherBarreInferieure: false,
    afficherBoutonAccueil: true,
  };
}

export const REGISTRE_ECRANS: Readonly<Record<CleEcran, DescripteurEcran>> = {
  accueil: {
    ecran: 'accueil',
    role: 'racine',
    titreDefaut: 'Tableau de bord',
    pointsEntree: ['demarrage', ...MENUS, 'bouton_accueil'],
    destinationsSortie: ['module', 'parametres', 'equipe', 'journal', 'formation', 'aide', 'apropos', 'dossier', 'planning'],
    comportementRetour: 'Aucun bouton Retour fictif à la racine',
    comportementFermer: 'N/A (racine)',
    protectionSaisie: false,
    barresRequises: ['superieure', 'inferieure'],
    afficherBarreContextuelle: false,
    afficherBarreInferieure: true,
    afficherBoutonAccueil: false,
  },
  module: {
    ecran: 'module',
    role: 'module_principal',
    titreDefaut: 'Module métier',
    pointsEntree: ['barre_inferieure', ...MENUS, 'accueil'],
    destinationsSortie: ['formulaire', 'fiche', 'apercu_pdf', 'accueil', 'precedent'],
    comportementRetour:
      "Dépile l'historique réel ou ferme la sous-vue (formulaire/fiche/PDF) avec conservation du contexte",
    comportementFermer: 'Ferme la sous-vue active sans perte silencieuse',
    protectionSaisie: true,
    barresRequises: ['superieure', 'inferieure'],
    afficherBarreContextuelle: false,
    afficherBarreInferieure: true,
    afficherBoutonAccueil: true,
  },
  parametres: secondaire('parametres', 'Paramètres', [...MENUS, 'barre_superieure'], "Dépile l'historique réel sans perte de contexte"),
  equipe: secondaire('equipe', 'Équipe & Wi-Fi local', MENUS),
  journal: secondaire('journal', "Journal d'audit SHA-256", MENUS),
  formation: secondaire('formation', 'Formation hors ligne', [...MENUS, 'module'], undefined, ['precedent', 'accueil', 'apercu_pdf']),
  aide: secondaire('aide', 'Aide interactive', [...MENUS, 'accueil']),
  apropos: secondaire('apropos', 'À propos', MENUS),
  dossier: secondaire('dossier', "Dossier de l'événement", ['accueil', 'fiche_module1'], undefined, ['precedent', 'accueil', 'fiche', 'apercu_pdf']),
  planning: secondaire('planning', 'Planning des événements', ['accueil'], undefined, ['precedent', 'accueil', 'fiche']),
};

export function descripteur(ecran: CleEcran): DescripteurEcran {
  return REGISTRE_ECRANS[ecran];
}
