import { describe, expect, it } from 'vitest';
import { droitsDuRole } from '../../access/droits';
import { MODULES } from '../../data/modules/index';
import { etatNavigationInitial } from '../navigation/etat';
import { entreesBarreLaterale, sectionsTiroirModules, sectionsTiroirPlus } from './menus';

const rien = () => {};
function ctx(role: string, collaborateur: boolean) {
  return {
    modules: MODULES,
    droits: droitsDuRole(role),
    collaborateur,
    theme: 'clair' as const,
    nav: etatNavigationInitial('module1'),
    aller: rien,
    ouvrirModule: rien,
    basculerTheme: rien,
    verrouiller: rien,
  };
}
const libelles = (c: ReturnType<typeof ctx>) => [
  ...sectionsTiroirModules(c).flatMap((s) => s.entrees.map((e) => e.libelle)),
  ...sectionsTiroirPlus(c).flatMap((s) => s.entrees.map((e) => e.libelle)),
  ...entreesBarreLaterale(c).map((e) => e.libelle),
];
const RESERVES = ['Paramètres', 'Équipe & Wi-Fi', 'Journal SHA-256', 'Audit SHA-256', 'Équipe', 'Audit'];

describe('menu entries by rights', () => {
  it.each<[string, boolean, string[]]>([
    ['proprietaire', false, RESERVES],
    ['gestionnaire', false, ['Journal SHA-256', 'Audit SHA-256', 'Audit']],
    ['operateur', false, []],
    ['lecteur', false, []],
    ['proprietaire', true, []],
  ])('%s (collaborator %s) sees %j among the reserved entries', (role, collaborateur, attendus) => {
    const vus = libelles(ctx(role, collaborateur)).filter((l) => RESERVES.includes(l));
    expect([...new Set(vus)].sort()).toEqual([...attendus].sort());
  });

  it('the lock entry names the disconnection in a collaborator browser', () => {
    expect(libelles(ctx('lecteur', true))).toEqual(expect.arrayContaining(['Déconnexion Wi-Fi']));
    expect(libelles(ctx('lecteur', false))).toEqual(expect.arrayContaining(['Verrouiller la session', 'Verrouiller', 'Mode sombre']));
  });

  it('the plus drawer offers modules four and five; the modules drawer all five', () => {
    const c = ctx('proprietaire', false);
    expect(sectionsTiroirPlus(c)[0].entrees.map((e) => e.cle)).toEqual(['module4', 'module5']);
    expect(sectionsTiroirModules(c)[1].entrees).toHaveLength(5);
  });
});
