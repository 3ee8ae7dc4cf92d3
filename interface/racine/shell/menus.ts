// The navigation entries of the drawers and the sidebar, as data: one place decides which entry each account sees.
import type { ContexteShell } from './contexte';

export interface EntreeMenu {
  cle: string;
  libelle: string;
  icone: string;
  action: () => void;
  actif?: boolean;
  testid?: string;
  /** Short label for narrow places (tablet sidebar). */
  libelleCourt?: string;
}

export interface SectionMenu {
  titre: string;
  entrees: EntreeMenu[];
}

type Ctx = Pick<
  ContexteShell,
  'modules' | 'droits' | 'collaborateur' | 'theme' | 'nav' | 'aller' | 'ouvrirModule' | 'basculerTheme' | 'verrouiller'
>;

function presentes(entrees: (EntreeMenu | false)[]): EntreeMenu[] {
  return entrees.filter((e): e is EntreeMenu => e !== false);
}

function entreeModule(c: Ctx, m: Ctx['modules'][number], prefixe: string): EntreeMenu {
  return {
    cle: m.id,
    libelle: m.nom,
    libelleCourt: m.nomCourt ?? m.nom,
    icone: m.icone,
    action: () => c.ouvrirModule(m.id),
    actif: c.nav.ecran === 'module' && c.nav.moduleId === m.id,
    testid: `${prefixe}${m.id}`,
  };
}

const peutEquipe = (c: Ctx) => !c.collaborateur && c.droits.peutGererEquipe;
const peutAudit = (c: Ctx) => !c.collaborateur && c.droits.peutVoirAudit;
const peutParametres = (c: Ctx) => !c.collaborateur && c.droits.peutGererParametres;

function entreeTheme(c: Ctx): EntreeMenu {
  return {
    cle: 'theme',
    libelle: c.theme === 'sombre' ? 'Mode clair' : 'Mode sombre',
    icone: c.theme === 'sombre' ? 'mode-clair' : 'mode-sombre',
    action: c.basculerTheme,
  };
}

export function sectionsTiroirModules(c: Ctx): SectionMenu[] {
  return [
    {
      titre: 'Navigation',
      entrees: [{ cle: 'accueil', libelle: 'Tableau de bord', icone: 'dashboard', action: () => c.aller('accueil', true) }],
    },
    { titre: 'Modules métier', entrees: c.modules.map((m) => entreeModule(c, m, 'tiroir-nav-')) },
    {
      titre: 'Administration & Outils',
      entrees: presentes([
        peutParametres(c) && { cle: 'parametres', libelle: 'Paramètres', icone: 'parametres', action: () => c.aller('parametres') },
        peutEquipe(c) && { cle: 'equipe', libelle: 'Équipe & Wi-Fi', icone: 'equipe', action: () => c.aller('equipe') },
        peutAudit(c) && { cle: 'journal', libelle: 'Journal SHA-256', icone: 'journal', action: () => c.aller('journal') },
        { cle: 'formation', libelle: 'Formation', icone: 'formation', action: () => c.aller('formation') },
        { cle: 'aide', libelle: 'Aide interactive', icone: 'aide', action: () => c.aller('aide') },
        { cle: 'apropos', libelle: 'À propos', icone: 'info', action: () => c.aller('apropos') },
      ]),
    },
    {
      titre: 'Session & Affichage',
      entrees: [
        entreeTheme(c),
        {
          cle: 'verrou',
          libelle: c.collaborateur ? 'Déconnexion Wi-Fi' : 'Verrouiller la session',
          icone: c.collaborateur ? 'deconnexion' : 'cadenas',
          action: c.verrouiller,
        },
      ],
    },
  ];
}

export function sectionsTiroirPlus(c: Ctx): SectionMenu[] {
  return [
    { titre: 'Autres modules', entrees: c.modules.slice(3).map((m) => entreeModule(c, m, 'plus-nav-')) },
    {
      titre: 'Administration & Outils',
      entrees: presentes([
        { cle: 'accueil', libelle: 'Tableau de bord', icone: 'dashboard', action: () => c.aller('accueil', true) },
        peutParametres(c) && { cle: 'parametres', libelle: 'Paramètres', icone: 'parametres', action: () => c.aller('parametres') },
        peutEquipe(c) && { cle: 'equipe', libelle: 'Équipe & Wi-Fi', icone: 'equipe', action: () => c.aller('equipe') },
        peutAudit(c) && { cle: 'journal', libelle: 'Audit SHA-256', icone: 'journal', action: () => c.aller('journal') },
        { cle: 'formation', libelle: 'Formation', icone: 'formation', action: () => c.aller('formation') },
        { cle: 'aide', libelle: 'Aide', icone: 'aide', action: () => c.aller('aide') },
        { cle: 'apropos', libelle: 'À propos', icone: 'info', action: () => c.aller('apropos') },
      ]),
    },
    {
      titre: 'Affichage & Session',
      entrees: [
        entreeTheme(c),
        {
          cle: 'verrou',
          libelle: c.collaborateur ? 'Déconnexion Wi-Fi' : 'Verrouiller',
          icone: c.collaborateur ? 'deconnexion' : 'cadenas',
          action: c.verrouiller,
        },
      ],
    },
  ];
}

export function entreesBarreLaterale(c: Ctx): EntreeMenu[] {
  const ecran = c.nav.ecran;
  return presentes([
    { cle: 'accueil', libelle: 'Accueil', icone: 'accueil', action: () => c.aller('accueil'), actif: ecran === 'accueil' },
    ...c.modules.map((m) => entreeModule(c, m, 'nav-')),
    peutEquipe(c) && { cle: 'equipe', libelle: 'Équipe', icone: 'equipe', action: () => c.aller('equipe'), actif: ecran === 'equipe' },
    peutAudit(c) && { cle: 'journal', libelle: 'Audit', icone: 'journal', action: () => c.aller('journal'), actif: ecran === 'journal' },
    { cle: 'formation', libelle: 'Formation', icone: 'formation', action: () => c.aller('formation'), actif: ecran === 'formation' },
    { cle: 'aide', libelle: 'Aide', icone: 'aide', action: () => c.aller('aide'), actif: ecran === 'aide' },
    { cle: 'apropos', libelle: 'À propos', icone: 'info', action: () => c.aller('apropos'), actif: ecran === 'apropos' },
  ]);
}
