import { RangeSet, type IntervalTree } from 'dexie';
import { describe, expect, it } from 'vitest';
import type { Fiche } from '../modele/types';
import { appliquerChangements, lireChangements } from './changements';

const B = 'korval_base';
const cles = (...k: string[]) => new RangeSet().addKeys(k);
const plage = (from: unknown, to: unknown) => new RangeSet(from as string, to as string);
const TOUT = plage(-Infinity, [[]]);
/** The parts Dexie names for a write of `pk` in table t: its primary key, deletions and one index. */
const ecriture = (t: string, pk: IntervalTree, base = B) => ({
  [`idb://${base}/${t}/`]: pk,
  [`idb://${base}/${t}/:dels`]: pk,
  [`idb://${base}/${t}/cree_le`]: plage('2026', '2027'),
});
const lu = (c: ReturnType<typeof lireChangements>) =>
  c === 'tout' ? 'tout' : Object.fromEntries([...c].map(([t, k]) => [t, k === 'tout' ? k : [...k].sort()]));

describe('lireChangements', () => {
  it.each([
    ['one key written', ecriture('t', cles('a')), { t: ['a'] }],
    ['a few keys, two tables', { ...ecriture('t', cles('c', 'a', 'b')), ...ecriture('u', cles('z')) }, { t: ['a', 'b', 'c'], u: ['z'] }],
    ['nothing written', ecriture('t', new RangeSet()), { t: [] }],
    ['a key range (deleteRange)', ecriture('t', plage('a', 'c')), { t: 'tout' }],
    ['the whole table (clear, bulk write of 50 or more)', ecriture('t', TOUT), { t: 'tout' }],
    ['single keys then a range', ecriture('t', cles('a', 'x').add({ from: 'm', to: 'p' })), { t: 'tout' }],
    ['a numeric key', ecriture('t', new RangeSet().addKey(3)), { t: 'tout' }],
    ['more keys than are read again', ecriture('t', cles(...Array.from({ length: 4 }, (_, i) => `k${i}`))), { t: 'tout' }],
    ['an index part without the primary key part', { [`idb://${B}/t/cree_le`]: cles('x') }, { t: 'tout' }],
    ['another database of the page', ecriture('t', TOUT, 'autre'), {}],
    ['the page-wide part (page restored from the cache)', { all: TOUT }, 'tout'],
    ['a part of unknown form', { [`idb://${B}/t`]: cles('a') }, 'tout'],
    ['a tree of unknown shape', { [`idb://${B}/t/`]: { from: 'a', to: 'a', l: 'x', d: 2 } }, { t: 'tout' }],
    ['no signal at all', undefined, 'tout'],
  ])('%s', (_, parts, attendu) => {
    expect(lu(lireChangements(parts, B, 3))).toEqual(attendu);
  });

  it('reads the same keys from a signal cloned across tabs (no prototypes left)', () => {
    const parts = { ...ecriture('t', cles('e', 'b', 'h', 'a')), ...ecriture('u', TOUT) };
    expect(lu(lireChangements(structuredClone(parts), B))).toEqual({ t: ['a', 'b', 'e', 'h'], u: 'tout' });
  });
});

const f = (id: string, v = 1, est_formation = false) => ({ id, v, est_formation }) as unknown as Fiche;

describe('appliquerChangements', () => {
  const gardees = [f('a'), f('b'), f('c')];
  it.each([
    ['replaces a record in place', ['b'], [f('b', 2)], false, ['a', 'b2', 'c']],
    ['removes a deleted record', ['a'], [undefined], false, ['b', 'c']],
    ['appends a new record', ['d'], [f('d')], false, ['a', 'b', 'c', 'd']],
    ['ignores a deletion of a record it never had', ['x'], [undefined], false, ['a', 'b', 'c']],
    ['drops a record that moved to the training mode', ['c'], [f('c', 2, true)], false, ['a', 'b']],
    ['never adds a record of the other mode', ['t'], [f('t', 1, true)], false, ['a', 'b', 'c']],
    ['all at once', ['c', 'e', 'a'], [f('c', 3), f('e'), undefined], false, ['b', 'c3', 'e']],
  ])('%s', (_, ids, relues, formation, attendu) => {
    const resultat = appliquerChangements(gardees, ids, relues, formation);
    expect(resultat.map((x) => (x.v === 1 ? x.id : `${x.id}${String(x.v)}`))).toEqual(attendu);
    expect(gardees.map((x) => x.id)).toEqual(['a', 'b', 'c']);
  });

  it('keeps training records in a training read', () => {
    const lues = appliquerChangements([f('t', 1, true)], ['t', 'p'], [f('t', 2, true), f('p')], true);
    expect(lues).toEqual([f('t', 2, true)]);
  });
});
