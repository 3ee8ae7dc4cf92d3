import { describe, expect, it } from 'vitest';
import { depiler, empiler, empilerSiDifferent, entreesEgales, TAILLE_HISTORIQUE } from './historique';
import type { EntreeNavigation } from './types';

describe('entreesEgales', () => {
  it.each<[EntreeNavigation, EntreeNavigation, boolean]>([
    [{ ecran: 'aide' }, { ecran: 'aide' }, true],
    [{ ecran: 'aide' }, { ecran: 'aide', moduleId: '', sousRubrique: '' }, true],
    [{ ecran: 'module', moduleId: 'module1' }, { ecran: 'module', moduleId: 'module2' }, false],
    [{ ecran: 'module', moduleId: 'module1' }, { ecran: 'module', moduleId: 'module1', sousRubrique: 'fiche' }, false],
    [{ ecran: 'aide' }, { ecran: 'apropos' }, false],
  ])('%j = %j → %s', (a, b, attendu) => {
    expect(entreesEgales(a, b)).toBe(attendu);
    expect(entreesEgales(b, a)).toBe(attendu);
  });
});

describe('empiler', () => {
  it('keeps only the latest 40 entries after 41 pushes', () => {
    let pile: EntreeNavigation[] = [];
    for (let i = 1; i <= 41; i++) pile = empiler(pile, { ecran: 'module', moduleId: `m${i}` });
    expect(pile).toHaveLength(TAILLE_HISTORIQUE);
    expect(pile[0].moduleId).toBe('m2');
    expect(pile[39].moduleId).toBe('m41');
  });

  it('does not push the current entry when it is the target', () => {
    const pile = empilerSiDifferent([], { ecran: 'aide' }, { ecran: 'aide' });
    expect(pile).toEqual([]);
    expect(empilerSiDifferent([], { ecran: 'accueil' }, { ecran: 'aide' })).toEqual([{ ecran: 'accueil' }]);
  });
});

describe('depiler', () => {
  it.each<[string, EntreeNavigation[], EntreeNavigation, ReturnType<typeof depiler>]>([
    [
      'non-empty stack yields its last entry',
      [{ ecran: 'accueil' }, { ecran: 'module', moduleId: 'module2' }],
      { ecran: 'parametres' },
      { entree: { ecran: 'module', moduleId: 'module2' }, pile: [{ ecran: 'accueil' }] },
    ],
    [
      'empty stack leaves a sub-section first',
      [],
      { ecran: 'module', moduleId: 'module3', sousRubrique: 'fiche' },
      { entree: { ecran: 'module', moduleId: 'module3' }, pile: [] },
    ],
    ['empty stack elsewhere goes home', [], { ecran: 'aide' }, { entree: { ecran: 'accueil' }, pile: [] }],
    ['nothing to pop on the dashboard', [], { ecran: 'accueil' }, null],
  ])('%s', (_nom, pile, courante, attendu) => {
    expect(depiler(pile, courante)).toEqual(attendu);
  });
});
