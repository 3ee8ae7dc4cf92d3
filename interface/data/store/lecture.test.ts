// Kept whole-table reads against real (in-memory) IndexedDB: whatever changes the table, a kept read afterwards is
// never older than the change.
import Dexie from 'dexie';
import { beforeEach, describe, expect, it } from 'vitest';
import { restaurerSauvegarde } from '../../exchange/sauvegarde/restauration';
import type { Fiche } from '../modele/types';
import { NOM_BASE, base, fermerBase, schemaBase } from './base';
import { enregistrerFiche, supprimerFiches } from './fiches';
import { lireFichesParModeGardees } from './lecture';

const T = 'evenements_devis';
const lire = async (formation = false) =>
  Object.fromEntries((await lireFichesParModeGardees(T, formation)).map((f) => [f.id, f.client_nom]));

beforeEach(async () => {
  fermerBase();
  await Dexie.delete(NOM_BASE);
  await enregistrerFiche(T, { id: 'a', client_nom: 'Awa' }, 'u');
  await enregistrerFiche(T, { id: 'b', client_nom: 'Binta' }, 'u');
  expect(await lire()).toEqual({ a: 'Awa', b: 'Binta' });
});

describe('kept reads', () => {
  it('are patched by a save or a deletion, the untouched records left as they were', async () => {
    const avant = await lireFichesParModeGardees(T, false);
    expect(await lireFichesParModeGardees(T, false)).toBe(avant);
    await enregistrerFiche(T, { id: 'a', client_nom: 'Aïcha' }, 'u');
    await enregistrerFiche(T, { id: 'c', client_nom: 'Coumba' }, 'u');
    // Patched, not read again: the record left alone is the very one kept before.
    expect((await lireFichesParModeGardees(T, false)).find((f) => f.id === 'b')).toBe(avant[1]);
    await supprimerFiches(T, ['b'], 'u');
    await enregistrerFiche(T, { id: 't', client_nom: 'Stagiaire' }, 'u', true);
    const apres = await lireFichesParModeGardees(T, false);
    expect(Object.fromEntries(apres.map((f) => [f.id, f.client_nom]))).toEqual({ a: 'Aïcha', c: 'Coumba' });
    expect(avant.map((f) => f.id)).toEqual(['a', 'b']);
    expect(await lire(true)).toEqual({ t: 'Stagiaire' });
  });

  it('see a change made by another connection (another tab)', async () => {
    const autre = new Dexie(NOM_BASE);
    autre.version(1).stores(schemaBase());
    await autre.table<Fiche>(T).put({ ...(await base().table<Fiche>(T).get('b'))!, client_nom: 'Bintou' });
    await autre.table(T).delete('a');
    autre.close();
    expect(await lire()).toEqual({ b: 'Bintou' });
  });

  it('are read again whole after a clear, a bulk write or a restore', async () => {
    await base().table(T).clear();
    expect(await lire()).toEqual({});
    const lot = Array.from({ length: 60 }, (_, i) => ({ id: `l${i}`, client_nom: `n${i}`, est_formation: false }));
    await base().table(T).bulkPut(lot);
    expect(Object.keys(await lire())).toHaveLength(60);
    await restaurerSauvegarde({ [T]: [{ id: 'r', client_nom: 'Restaurée', est_formation: false }] }, 'u');
    expect(await lire()).toEqual({ r: 'Restaurée' });
  });

  it('are not kept across a closed and deleted database', async () => {
    fermerBase();
    await Dexie.delete(NOM_BASE);
    expect(await lire()).toEqual({});
  });

  it('are read once by readers arriving while the table is being read, and a change meanwhile is still seen', async () => {
    fermerBase();
    const [premier, second] = await Promise.all([lireFichesParModeGardees(T, false), lireFichesParModeGardees(T, false)]);
    expect(second).toBe(premier);
    fermerBase();
    const pendant = lireFichesParModeGardees(T, false);
    const ecriture = enregistrerFiche(T, { id: 'a', client_nom: 'Adja' }, 'u');
    const apres = ecriture.then(() => lire());
    await pendant;
    expect(await apres).toEqual({ a: 'Adja', b: 'Binta' });
  });

  it('never answer a read older than a change, however reads and writes interleave', async () => {
    const ecritures = Array.from({ length: 5 }, (_, i) => enregistrerFiche(T, { id: 'a', client_nom: `v${i}` }, 'u'));
    const pendant = Promise.all([lire(), lire()]);
    await Promise.all(ecritures);
    await pendant;
    expect(await lire()).toEqual({ a: 'v4', b: 'Binta' });
    // A read started in the same turn as the write's completion waits for the patch.
    const [juste] = await Promise.all([enregistrerFiche(T, { id: 'b', client_nom: 'B2' }, 'u').then(() => lire()), lire()]);
    expect(juste).toEqual({ a: 'v4', b: 'B2' });
    expect(await lire()).toEqual({ a: 'v4', b: 'B2' });
  });
});
