// The navigation entries of the drawers and the sidebar, derived from the screen table: one place decides which
// entry each account sees and what each menu calls it.
import { ECRANS, entreeMenu, type DescripteurEcran, type PlaceMenu } from '../ecrans/descripteurs';
import { ecranAutorise } from '../navigation/acces';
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

/** The screens one menu lists for this account, in the table's order. The drawers' dashboard entry starts the
 *  history afresh; the sidebar's marks the screen shown. */
function entreesEcrans(c: Ctx, place: PlaceMenu, filtre: (d: DescripteurEcran) => boolean = () => true): EntreeMenu[] {
  const laterale = place === 'laterale';
  return ECRANS.filter((d) => filtre(d) && ecranAutorise(d, c.droits, c.collaborateur)).flatMap((d) => {
    const e = entreeMenu(d, place);
    if (!e) return [];
    const entree: EntreeMenu = {
      cle: d.cle,
      libelle: e.libelle,
      icone: e.icone,
      action: () => c.aller(d.cle, !laterale && d.role === 'racine'),
    };
    if (laterale) entree.actif = c.nav.ecran === d.cle;
    return [entree];
  });
}

const estRacine = (d: DescripteurEcran) => d.role === 'racine';

function entreeTheme(c: Ctx): EntreeMenu {
  return {
    cle: 'theme',
    libelle: c.theme === 'sombre' ? 'Mode clair' : 'Mode sombre',
    icone: c.theme === 'sombre' ? 'mode-clair' : 'mode-sombre',
    action: c.basculerTheme,
  };
}

function entreeVerrou(c: Ctx, libelle: string): EntreeMenu {
  return {
    cle: 'verrou',
    libelle: c.collaborateur ? 'Déconnexion Wi-Fi' : libelle,
    icone: c.collaborateur ? 'deconnexion' : 'cadenas',
    action: c.verrouiller,
  };
}

export function sectionsTiroirModules(c: Ctx): SectionMenu[] {
  return [
    { titre: 'Navigation', entrees: entreesEcrans(c, 'tiroirModules', estRacine) },
    { titre: 'Modules métier', entrees: c.modules.map((m) => entreeModule(c, m, 'tiroir-nav-')) },
    { titre: 'Administration & Outils', entrees: entreesEcrans(c, 'tiroirModules', (d) => !estRacine(d)) },
    { titre: 'Session & Affichage', entrees: [entreeTheme(c), entreeVerrou(c, 'Verrouiller la session')] },
  ];
}

export function sectionsTiroirPlus(c: Ctx): SectionMenu[] {
  return [
    { titre: 'Autres modules', entrees: c.modules.slice(3).map((m) => entreeModule(c, m, 'plus-nav-')) },
    { titre: 'Administration & Outils', entrees: entreesEcrans(c, 'tiroirPlus') },
    { titre: 'Affichage & Session', entrees: [entreeTheme(c), entreeVerrou(c, 'Verrouiller')] },
  ];
}

export function entreesBarreLaterale(c: Ctx): EntreeMenu[] {
  return [
    ...entreesEcrans(c, 'laterale', estRacine),
    ...c.modules.map((m) => entreeModule(c, m, 'nav-')),
    ...entreesEcrans(c, 'laterale', (d) => !estRacine(d)),
  ];
}
