import Dexie from 'dexie';
import { beforeEach, describe, expect, it } from 'vitest';
import type { EntreeJournal, Tombstone } from '../modele/types';
import { NOM_BASE, base, ecrireMeta, fermerBase, lireTable } from './base';
import { enregistrerFiche } from './fiches';
import { fusionner, normaliserTombstones } from './listeTombstones';
import { appliquerTombstones, fusionnerTombstones, lireTombstones } from './tombstones';

const tb = (table: string, id: string, deleted_at = '2026-12-01T00:00:00.000Z', deleted_by = 'u'): Tombstone => ({
  table,
  id,
  deleted_at,
  deleted_by,
});
const journal = () => base().table<EntreeJournal>('journal').orderBy('horodatage').toArray();

beforeEach(async () => {
  fermerBase();
  await Dexie.delete(NOM_BASE);
});

describe('reading the stored list', () => {
  it.each([
    [undefined, []],
    ['texte', []],
    [{ table: 't', id: '1' }, []],
    [[tb('t', '1'), null, 3, { table: 't' }, { table: 't', id: 2 }], [tb('t', '1')]],
    [[{ table: 't', id: '1' }], [tb('t', '1', '', '')]],
  ])('%j reads as %j', async (stocke, attendu) => {
    if (stocke !== undefined) await ecrireMeta('tombstones_sync', stocke);
    expect(await lireTombstones()).toEqual(attendu);
  });
});

describe('merging', () => {
  it('replaces in place, appends new keys, keeps the last 2,000', () => {
    const stockes = [tb('a', '1'), tb('a', '2')];
    expect(fusionner(stockes, [tb('a', '1', 'plus tard', 'v'), tb('b', '1')])).toEqual([
      tb('a', '1', 'plus tard', 'v'),
      tb('a', '2'),
      tb('b', '1'),
    ]);
    const beaucoup = Array.from({ length: 2500 }, (_, i) => tb('t', String(i)));
    const r = fusionner(beaucoup);
    expect([r.length, r[0].id, r.at(-1)!.id]).toEqual([2000, '500', '2499']);
  });

  it('stores the merge, whatever the table', async () => {
    await fusionnerTombstones([tb('evenements_devis', '1')]);
    const r = await fusionnerTombstones([tb('table_inconnue', 'x'), 'pas un tombstone']);
    expect(r).toEqual([tb('evenements_devis', '1'), tb('table_inconnue', 'x')]);
    expect(await lireTombstones()).toEqual(r);
  });

  it('normalises incoming lists the same way', () => {
    expect(normaliserTombstones([{ table: 't', id: 'x', deleted_at: 5 }])).toEqual([tb('t', 'x', '', '')]);
  });
});

describe('appliquerTombstones', () => {
  it('returns 0 for an empty list and journals nothing', async () => {
    expect(await appliquerTombstones([], 'u')).toBe(0);
    expect(await journal()).toEqual([]);
  });

  it('deletes named local records even when modified later, merges everything, journals the count', async () => {
    await enregistrerFiche('evenements_devis', { id: 'e1' }, 'u');
    await enregistrerFiche('caisse_encaissements_depenses', { id: 'c1' }, 'u');
    await enregistrerFiche('caisse_encaissements_depenses', { id: 'c2' }, 'u');
    const recues = [
      tb('evenements_devis', 'e1', '2000-01-01T00:00:00.000Z'),
      tb('caisse_encaissements_depenses', 'c1'),
      tb('caisse_encaissements_depenses', 'absent'),
      tb('evenements_devis', ''),
      tb('comptes', 'c2'),
    ];
    expect(await appliquerTombstones(recues, 'sync')).toBe(2);
    expect(await lireTable('evenements_devis')).toEqual([]);
    expect((await lireTable<{ id: string }>('caisse_encaissements_depenses')).map((f) => f.id)).toEqual(['c2']);
    expect(await lireTombstones()).toEqual(recues);
    const e = (await journal()).at(-1)!;
    expect([e.utilisateur, e.action, e.cible, e.details]).toEqual(['sync', 'SYNC_TOMBSTONES', 'sync_locale', 'nb=2']);
  });

  it('keeps a tombstone of a foreign table in the list without deleting or journalling', async () => {
    expect(await appliquerTombstones([tb('autre_table', '1')], 'u')).toBe(0);
    expect(await lireTombstones()).toEqual([tb('autre_table', '1')]);
    expect(await journal()).toEqual([]);
  });
});
