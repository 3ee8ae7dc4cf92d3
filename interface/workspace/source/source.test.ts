import Dexie from 'dexie';
import { beforeEach, describe, expect, it } from 'vitest';
import { base, fermerBase, NOM_BASE, schemaBase, VERSION_SCHEMA } from '../../data/store/base';
import { sourceInstantane } from './sourceInstantane';
import { sourceLocale } from './sourceLocale';

const TABLE = 'evenements_devis';

beforeEach(async () => {
  fermerBase();
  await base().delete();
  fermerBase();
});

describe('local source', () => {
  it('saves, reads by mode latest first, and deletes', async () => {
    const op = sourceLocale('proprio', false);
    const a = await op.enregistrer(TABLE, { numero_evenement: 'A' });
    const b = await op.enregistrer(TABLE, { numero_evenement: 'B' });
    await sourceLocale('proprio', true).enregistrer(TABLE, { numero_evenement: 'F' });
    expect(a.ok && b.ok).toBe(true);
    expect((await op.lire(TABLE)).map((f) => f.numero_evenement)).toEqual(['B', 'A']);
    expect((await sourceLocale('proprio', true).lire(TABLE)).map((f) => f.numero_evenement)).toEqual(['F']);
    const id = a.ok ? a.fiche.id : '';
    expect(await op.supprimer(TABLE, [id])).toEqual({ ok: true, supprimes: [id] });
    expect((await op.lire(TABLE)).map((f) => f.numero_evenement)).toEqual(['B']);
  });

  it('answers read-only screens from kept tables, never older than the last change, whoever made it', async () => {
    const op = sourceLocale('proprio', false);
    const numeros = async () => (await op.lireConsultation(TABLE)).map((f) => f.numero_evenement);
    const a = await op.enregistrer(TABLE, { numero_evenement: 'A' });
    await sourceLocale('proprio', true).enregistrer(TABLE, { numero_evenement: 'F' });
    expect(await numeros()).toEqual(['A']);
    // Kept: the very same list comes back while nothing changed, so what a screen derived from it still holds.
    const gardee = await op.lireConsultation(TABLE);
    expect(await op.lireConsultation(TABLE)).toBe(gardee);
    expect((await sourceLocale('proprio', true).lireConsultation(TABLE)).map((f) => f.numero_evenement)).toEqual(['F']);

    await op.enregistrer(TABLE, { numero_evenement: 'B' });
    expect(await numeros()).toEqual(['B', 'A']);
    expect((await op.lireConsultation(TABLE))[1]).toBe(gardee[0]);
    await op.supprimer(TABLE, [a.ok ? a.fiche.id : '']);
    expect(await numeros()).toEqual(['B']);
    // Another connection to the database (another tab, a restore) changing the table.
    const autre = new Dexie(NOM_BASE);
    autre.version(VERSION_SCHEMA).stores(schemaBase());
    await autre.table(TABLE).put({ id: 'x', numero_evenement: 'C', modifie_le: '9999-01-01T00:00:00.000Z' });
    expect(await numeros()).toEqual(['C', 'B']);
    await autre.table(TABLE).clear();
    expect(await numeros()).toEqual([]);
    autre.close();
  });

  it('answers a failure instead of throwing', async () => {
    const r = await sourceLocale('proprio', false).enregistrer('table_inconnue', {});
    expect(r).toEqual({ ok: false, message: 'Table inconnue : table_inconnue' });
  });
});

describe('snapshot source', () => {
  it('reads snapshot tables without training records, latest first, and refuses writes until plugged', async () => {
    const tables = {
      [TABLE]: [
        { id: '1', modifie_le: '2026-01-01T00:00:00.000Z' },
        { id: '2', modifie_le: '2026-02-01T00:00:00.000Z' },
        { id: '3', modifie_le: '2026-03-01T00:00:00.000Z', est_formation: true },
        null,
      ],
    };
    const s = sourceInstantane(tables, null);
    expect((await s.lire(TABLE)).map((f) => f.id)).toEqual(['2', '1']);
    expect((await s.lireConsultation(TABLE)).map((f) => f.id)).toEqual(['2', '1']);
    expect(await s.lire('absente')).toEqual([]);
    // A change laid over another table keeps this table's array: its list is the same one, and so is all derived from it.
    const lue = await s.lireConsultation(TABLE);
    const apres = sourceInstantane({ ...tables, caisse_encaissements_depenses: [{ id: 'c' }] }, null);
    expect(await apres.lireConsultation(TABLE)).toBe(lue);
    expect(await s.lire(TABLE)).not.toBe(lue);
    expect(await s.enregistrer(TABLE, {})).toEqual({ ok: false, message: "Enregistrement refusé par l'appareil maître." });
  });
});
