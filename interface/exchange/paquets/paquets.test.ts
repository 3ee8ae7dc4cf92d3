import Dexie from 'dexie';
import { beforeEach, describe, expect, it } from 'vitest';
import type { EntreeJournal, Valeurs } from '../../data/modele/types';
import { TABLES_MODULES } from '../../data/modules/index';
import { NOM_BASE, base, fermerBase, lireTable } from '../../data/store/base';
import { enregistrerFiche, supprimerFiches } from '../../data/store/fiches';
import { lireTombstones } from '../../data/store/tombstones';
import { exporterPaquet, importerPaquet } from './actions';
import { comparerPaquet } from './comparaison';
import { identifiantAppareil, MESSAGE_PAQUET_INVALIDE } from './paquet';

const T = TABLES_MODULES[0];
const f = (id: string, version: number | undefined, en_plus: Valeurs = {}): Valeurs => ({
  id,
  ...(version === undefined ? {} : { version_enregistrement: version }),
  op_uuid: `op-${id}-${version}`,
  modifie_le: '2026-12-01T10:00:00.000Z',
  client_nom: 'Mariage Mabiala',
  ...en_plus,
});

describe('comparerPaquet', () => {
  it.each([
    ['unknown here', [], f('a', 2), 'ajoutes'],
    ['newer', [f('a', 2)], f('a', 3), 'remplaces'],
    ['newer than a record without version', [f('a', undefined)], f('a', 2), 'remplaces'],
    ['same version, a field differs', [f('a', 3)], f('a', 3, { client_nom: 'Baptême Okemba' }), 'conflits'],
    ['same version, a field only on one side', [f('a', 3)], f('a', 3, { remarque: 'allergies' }), 'conflits'],
    ['same version, only modifie_le and op_uuid differ', [f('a', 3)], f('a', 3, { modifie_le: 'autre', op_uuid: 'autre' }), null],
    ['identical', [f('a', 3)], f('a', 3), null],
    ['older, even if different', [f('a', 3)], f('a', 2, { client_nom: 'Ancien' }), null],
    ['training record here with the same id', [f('a', 1, { est_formation: true })], f('a', 1), 'conflits'],
  ])('%s → %s', (_, locales, entrante, liste) => {
    const r = comparerPaquet(locales, [entrante], T);
    const attendu = { ajoutes: [] as unknown[], remplaces: [] as unknown[], conflits: [] as unknown[] };
    if (liste === 'conflits') attendu.conflits = [{ table: T, id: 'a', local: locales[0], distant: entrante, source: 'paquet' }];
    else if (liste) attendu[liste as 'ajoutes'] = [entrante];
    expect(r).toEqual(attendu);
  });
});

const journal = () => base().table<EntreeJournal>('journal').orderBy('horodatage').toArray();

/** Exports from the current database and returns the file's text. */
async function paquetCourant(): Promise<{ texte: string; message: string }> {
  let texte = '';
  const message = await exporterPaquet(async (nom, _type, b64) => {
    texte = Buffer.from(b64, 'base64').toString('utf8');
    return { ok: true, message: `Fichier enregistré dans : /docs/${nom}`, chemin: nom };
  }, new Date(1796128379482));
  return { texte, message };
}

describe('package export and import', () => {
  beforeEach(async () => {
    fermerBase();
    await Dexie.delete(NOM_BASE);
  });

  it('exports records outside training and tombstones, members in order', async () => {
    const a = await enregistrerFiche(T, { client_nom: 'A' }, 'awa');
    await enregistrerFiche(T, { client_nom: 'Formation' }, 'awa', true);
    const b = await enregistrerFiche(T, { client_nom: 'B' }, 'awa');
    await supprimerFiches(T, [b.id], 'awa');
    const { texte, message } = await paquetCourant();
    expect(message).toBe(
      'Paquet de synchronisation exporté (incluant 1 suppression(s)). Fichier enregistré dans : /docs/sync-fsv-1796128379482.json',
    );
    const p = JSON.parse(texte);
    expect(texte).toBe(JSON.stringify(p, null, 2));
    expect(Object.keys(p)).toEqual(['version_format', 'appareil_emetteur', 'genere_le', 'tables', 'tombstones']);
    expect(p).toMatchObject({ version_format: 1, genere_le: '2026-12-01T12:32:59.482Z' });
    expect(p.appareil_emetteur).toMatch(/^FSV-[0-9A-F]{8}$/);
    expect(Object.keys(p.tables)).toEqual(TABLES_MODULES);
    expect(p.tables[T]).toEqual([a]);
    expect(p.tombstones).toEqual([expect.objectContaining({ table: T, id: b.id, deleted_by: 'awa' })]);
  });

  it('applies nothing when the safety copy before it cannot be made', async () => {
    await enregistrerFiche(T, { client_nom: 'Dans le paquet' }, 'a');
    const { texte } = await paquetCourant();
    fermerBase();
    await Dexie.delete(NOM_BASE);
    await enregistrerFiche(T, { client_nom: 'Ici seulement' }, 'b');
    const r = await importerPaquet(texte, 'b', async () => ({ ok: false, message: 'Copie de sécurité impossible.' }));
    expect(r).toEqual({ message: 'Copie de sécurité impossible.', conflits: [] });
    expect((await lireTable<Valeurs>(T)).map((f) => f.client_nom)).toEqual(['Ici seulement']);
  });

  it('applies deletions first, then adds and replaces as they came; a second import changes nothing', async () => {
    // Device A: three records, one edited, one deleted after B got it, one new.
    const x = await enregistrerFiche(T, { client_nom: 'X' }, 'a');
    const y = await enregistrerFiche(T, { client_nom: 'Y' }, 'a');
    const z = await enregistrerFiche(T, { client_nom: 'Z' }, 'a');
    const surB = [x, y, z, { ...x, id: 'seulement-b', version_enregistrement: 1 }];
    const x2 = await enregistrerFiche(T, { id: x.id, client_nom: 'X modifié sur A' }, 'a');
    await supprimerFiches(T, [y.id], 'a');
    const w = await enregistrerFiche(T, { client_nom: 'W' }, 'a');
    const z2 = await enregistrerFiche(T, { id: z.id, client_nom: 'Z vu par A' }, 'a');
    const { texte } = await paquetCourant();

    // Device B: had x, y, z at version 1; modified y after A deleted it; modified z from the same version as A.
    fermerBase();
    await Dexie.delete(NOM_BASE);
    await base().table(T).bulkPut(surB);
    const zB = await enregistrerFiche(T, { id: z.id, client_nom: 'Z vu par B' }, 'b');
    await enregistrerFiche(T, { id: y.id, client_nom: 'Y modifié sur B' }, 'b');

    const r = await importerPaquet(texte, 'b');
    expect(r.message).toBe('Synchronisation : 1 ajouté(s), 1 mis à jour, 1 supprimé(s), 1 conflit(s) à arbitrer.');
    expect(r.conflits).toEqual([{ table: T, id: z.id, local: zB, distant: z2, source: 'paquet' }]);
    const surBApres = await lireTable<Valeurs>(T);
    expect(surBApres.find((g) => g.id === x.id)).toEqual(x2);
    expect(surBApres.find((g) => g.id === w.id)).toEqual(w);
    expect(surBApres.find((g) => g.id === y.id)).toBeUndefined();
    expect(surBApres.find((g) => g.id === 'seulement-b')).toBeDefined();
    expect((await journal()).at(-1)).toMatchObject({ action: 'SYNC_TOMBSTONES', cible: 'sync_locale', details: 'nb=1' });
    expect(await lireTombstones()).toEqual([expect.objectContaining({ id: y.id })]);

    const entrees = (await journal()).length;
    const encore = await importerPaquet(texte, 'b');
    expect(encore.message).toBe('Synchronisation : 0 ajouté(s), 0 mis à jour, 0 supprimé(s), 1 conflit(s) à arbitrer.');
    expect(await journal()).toHaveLength(entrees);
  });

  it('a record deleted here but present in the package comes back; its tombstone stays', async () => {
    const a = await enregistrerFiche(T, { client_nom: 'A' }, 'a');
    const { texte } = await paquetCourant();
    await supprimerFiches(T, [a.id], 'b');
    const r = await importerPaquet(texte, 'b');
    expect(r.message).toBe('Synchronisation : 1 ajouté(s), 0 mis à jour, 0 supprimé(s), 0 conflit(s) à arbitrer.');
    expect(await lireTable(T)).toEqual([a]);
    expect(await lireTombstones()).toHaveLength(1);
  });

  it('junk tombstones in a package do not push out a real one, so a deleted record stays deleted elsewhere', async () => {
    const r = await enregistrerFiche(T, { client_nom: 'Supprimé ici' }, 'a');
    await supprimerFiches(T, [r.id], 'b');
    const junk = Array.from({ length: 2000 }, (_, i) => ({ table: ['inventee', '__proto__', ''][i % 3], id: `j${i}`, deleted_at: 'x' }));
    junk.push({ table: T, id: '', deleted_at: 'x' });
    expect((await importerPaquet(JSON.stringify({ tombstones: junk }), 'pirate')).message).toContain('0 supprimé(s)');
    expect(await lireTombstones()).toEqual([expect.objectContaining({ table: T, id: r.id })]);

    // Another device that still holds the record deletes it from this device's package.
    const { texte } = await paquetCourant();
    fermerBase();
    await Dexie.delete(NOM_BASE);
    await base().table(T).put(r);
    await importerPaquet(texte, 'c');
    expect(await lireTable(T)).toEqual([]);
  });

  it('refuses a file that is not a package before changing anything', async () => {
    const a = await enregistrerFiche(T, { client_nom: 'A' }, 'a');
    const tombe = [{ table: T, id: a.id, deleted_at: 'x', deleted_by: 'y' }];
    for (const texte of [
      'pas du JSON',
      '[]',
      '{"version":1,"sel":[1]}',
      JSON.stringify({ tombstones: tombe, tables: { [T]: [{ client_nom: 'sans identifiant' }] } }),
    ]) {
      expect(await importerPaquet(texte, 'b')).toEqual({ message: MESSAGE_PAQUET_INVALIDE, conflits: [] });
    }
    expect(await lireTable(T)).toEqual([a]);
  });

  it('keeps one device identifier', () => {
    const m = new Map<string, string>();
    const s = { getItem: (k: string) => m.get(k) ?? null, setItem: (k: string, v: string) => void m.set(k, v) };
    const id = identifiantAppareil(s);
    expect(id).toMatch(/^FSV-[0-9A-F]{8}$/);
    expect(identifiantAppareil(s)).toBe(id);
  });
});
