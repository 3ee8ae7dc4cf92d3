// What the help screen says, built from the module definitions. Each text is a list of pieces, some in bold, so the
// screen stays a thin renderer and every rule about wording is testable here.
import type { DefinitionModule } from '../data/modele/types';

export interface Morceau {
  texte: string;
  gras?: boolean;
}
export type Texte = readonly Morceau[];

const g = (texte: string): Morceau => ({ texte, gras: true });
const t = (texte: string): Morceau => ({ texte });

export interface CarteAide {
  titre: string;
  corps: Texte;
}

export const CARTES_PRISE_EN_MAIN: readonly CarteAide[] = [
  {
    titre: 'Travail 100 % hors ligne et données locales',
    corps: [
      t(
        "Toutes vos données sont enregistrées directement sur votre appareil. Aucune connexion Internet n'est requise pour saisir, rechercher, filtrer, imprimer ou exporter vos documents PDF et CSV.",
      ),
    ],
  },
  {
    titre: 'Sauvegardes chiffrées et sécurité',
    corps: [
      t('Dans '),
      g('Paramètres'),
      t(
        ', exportez régulièrement une sauvegarde chiffrée AES-256-GCM protégée par votre phrase secrète. Verrouillez votre session en un clic avec le bouton cadenas dans la barre supérieure.',
      ),
    ],
  },
];

export interface CarteModuleAide {
  titre: string;
  objet: Texte;
  etapes: readonly Texte[];
  bouton: string;
}

/** Labels of the required fields, or of the first four fields when none is required. */
export function champsAMontrer(def: DefinitionModule): string[] {
  const obligatoires = def.champs.filter((c) => c.obligatoire === true);
  return (obligatoires.length > 0 ? obligatoires : def.champs.slice(0, 4)).map((c) => c.libelle);
}

export function carteModule(def: DefinitionModule): CarteModuleAide {
  return {
    titre: `Module : ${def.nom}`,
    objet: [t('Objet géré : '), g(def.objetCentral), t(' · Document associé : '), g(def.documents[0]?.nom ?? 'Document A4'), t('.')],
    etapes: [
      [t('Touchez le bouton carré '), g('« + »'), t(' en haut à droite de la liste pour ouvrir le formulaire de création.')],
      [t('Renseignez les champs obligatoires :'), t(' '), g(champsAMontrer(def).join(', ')), t('.')],
      [
        t('Cliquez sur '),
        g('Ouvrir'),
        t(" sur n'importe quelle ligne pour consulter la fiche complète, modifier, partager sur WhatsApp, afficher l'"),
        g('Aperçu A4'),
        t(', '),
        g('Imprimer'),
        t(' ou '),
        g('Exporter en PDF'),
        t('.'),
      ],
      [
        t('Utilisez '),
        g('Fiche vierge'),
        t(' pour imprimer un relevé papier à remplir sur le terrain puis reporter sans doublon, ou '),
        g('CSV'),
        t(' pour exporter / importer vos tableaux.'),
      ],
    ],
    bouton: `Ouvrir ${def.nom}`,
  };
}

export const texteBrut = (x: Texte) => x.map((m) => m.texte).join('');
