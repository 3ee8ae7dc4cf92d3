// The one table of screens. A new screen is one row here and one loader in chargeurs.tsx (the compiler asks for
// it); the navigation keys, the shell's title and bars, the menus, the access check and the end-to-end screen
// table all read this table. Plain data on purpose: the end-to-end tests import it without the interface's code.

export type CleEcran =
  'accueil' | 'module' | 'parametres' | 'equipe' | 'journal' | 'formation' | 'aide' | 'apropos' | 'dossier' | 'planning';

/** An account right that opens the screen; such screens act on the principal's own device, so a collaborator's
 *  browser never reaches them, whatever the account. */
export type DroitEcran = 'peutGererEquipe' | 'peutVoirAudit' | 'peutGererParametres';

/** `tiroirModules`: the drawer of the "Modules" button; `tiroirPlus`: the bottom bar's "Plus" drawer;
 *  `laterale`: the tablet and desktop sidebar. */
export type PlaceMenu = 'tiroirModules' | 'tiroirPlus' | 'laterale';

/** A menu entry's label, and its icon where it differs from the screen's. */
export interface EntreeMenuEcran {
  libelle: string;
  icone?: string;
}

export interface DescripteurEcran {
  cle: CleEcran;
  titre: string;
  icone: string;
  /** `racine`: the dashboard (bottom bar, no back); `module`: a record workspace (bottom bar); `secondaire`: every
   *  other screen (context bar with back and home). */
  role: 'racine' | 'module' | 'secondaire';
  droit?: DroitEcran;
  /** Where the menus list the screen, with the label each menu shows; the menus keep the table's order. */
  menus: Partial<Record<PlaceMenu, string | EntreeMenuEcran>>;
}

export const ECRANS: readonly DescripteurEcran[] = [
  {
    cle: 'accueil',
    titre: 'Tableau de bord',
    icone: 'dashboard',
    role: 'racine',
    menus: { tiroirModules: 'Tableau de bord', tiroirPlus: 'Tableau de bord', laterale: { libelle: 'Accueil', icone: 'accueil' } },
  },
  { cle: 'module', titre: 'Module métier', icone: 'liste', role: 'module', menus: {} },
  {
    cle: 'parametres',
    titre: 'Paramètres',
    icone: 'parametres',
    role: 'secondaire',
    droit: 'peutGererParametres',
    menus: { tiroirModules: 'Paramètres', tiroirPlus: 'Paramètres' },
  },
  {
    cle: 'equipe',
    titre: 'Équipe & Wi-Fi local',
    icone: 'equipe',
    role: 'secondaire',
    droit: 'peutGererEquipe',
    menus: { tiroirModules: 'Équipe & Wi-Fi', tiroirPlus: 'Équipe & Wi-Fi', laterale: 'Équipe' },
  },
  {
    cle: 'journal',
    titre: "Journal d'audit SHA-256",
    icone: 'journal',
    role: 'secondaire',
    droit: 'peutVoirAudit',
    menus: { tiroirModules: 'Journal SHA-256', tiroirPlus: 'Audit SHA-256', laterale: 'Audit' },
  },
  {
    cle: 'formation',
    titre: 'Formation hors ligne',
    icone: 'formation',
    role: 'secondaire',
    menus: { tiroirModules: 'Formation', tiroirPlus: 'Formation', laterale: 'Formation' },
  },
  {
    cle: 'aide',
    titre: 'Aide interactive',
    icone: 'aide',
    role: 'secondaire',
    menus: { tiroirModules: 'Aide interactive', tiroirPlus: 'Aide', laterale: 'Aide' },
  },
  {
    cle: 'apropos',
    titre: 'À propos',
    icone: 'info',
    role: 'secondaire',
    menus: { tiroirModules: 'À propos', tiroirPlus: 'À propos', laterale: 'À propos' },
  },
  { cle: 'dossier', titre: "Dossier de l'événement", icone: 'dossier', role: 'secondaire', menus: {} },
  { cle: 'planning', titre: 'Planning des événements', icone: 'calendrier', role: 'secondaire', menus: {} },
];

const PAR_CLE = new Map(ECRANS.map((d) => [d.cle, d]));

export function descripteur(cle: CleEcran): DescripteurEcran {
  const d = PAR_CLE.get(cle);
  if (!d) throw new Error(`Écran inconnu : ${cle}`);
  return d;
}

/** The menu entry of a screen in one menu, or null when that menu does not list it. */
export function entreeMenu(d: DescripteurEcran, place: PlaceMenu): Required<EntreeMenuEcran> | null {
  const e = d.menus[place];
  if (e === undefined) return null;
  return typeof e === 'string' ? { libelle: e, icone: d.icone } : { libelle: e.libelle, icone: e.icone ?? d.icone };
}

/** The shell's bars, which follow from the screen's role. */
export function barres(d: DescripteurEcran): { contextuelle: boolean; inferieure: boolean; boutonAccueil: boolean } {
  // Secondary screens keep the bottom bar too: from help or settings a phone reaches a module in one tap.
  return { contextuelle: d.role === 'secondaire', inferieure: true, boutonAccueil: d.role !== 'racine' };
}
