import Dexie from 'dexie';
import { beforeEach, describe, expect, it } from 'vitest';
import { verifierJournal } from '../journal/journal';
import type { EntreeJournal, Fiche } from '../modele/types';
import { NOM_BASE, base, descriptionIndexModule, ecrireMeta, fermerBase, lireMeta, lireTable, schemaBase } from './base';
import { MODULES } from '../modules/index';
import { enregistrerFiche, supprimerFiches } from './fiches';
import { lireFichesParMode } from './lecture';
import { lireTombstones } from './tombstones';

const T = 'evenements_devis';
const journal = () => base().table<EntreeJournal>('journal').orderBy('horodatage').toArray();

beforeEach(async () => {
  fermerBase();
  await Dexie.delete(NOM_BASE);
});

describe('database', () => {
  it('is named and described as the rest of the product expects', async () => {
    expect(NOM_BASE).toBe('korval_com_korval_festivo');
    expect(schemaBase()).toEqual({
      comptes: 'id, identifiant, role, actif',
      parametres: 'cle',
      journal: 'id, horodatage, action, cible',
      meta: 'cle',
      formation: 'id, apprenant_id, module_id, etat',
      evenements_devis: 'id, cree_le, est_exemple, est_formation, numero_evenement, type_evenement, client_nom, date_evenement',
      menus_production_cuisine: 'id, cree_le, est_exemple, est_formation, reference_menu, numero_evenement, designation, quantite',
      stock_ingredients_materiel:
        'id, cree_le, est_exemple, est_formation, reference_article, designation, categorie_stock, quantite_stock',
      service_salle_livraisons: 'id, cree_le, est_exemple, est_formation, numero_mission, numero_evenement, type_mission, date_mission',
      caisse_encaissements_depenses: 'id, cree_le, est_exemple, est_formation, reference_mvt, date_mvt, type_mouvement, tiers_nom',
    });
    await base().open();
    expect(base().verno).toBe(1);
    expect(
      base()
        .tables.map((t) => t.name)
        .sort(),
    ).toEqual(Object.keys(schemaBase()).sort());
  });

  it('drops duplicate keys from a description', () => {
    expect(descriptionIndexModule({ ...MODULES[0], colonnes: ['id', 'statut', 'cree_le', 'a', 'b'] })).toBe(
      'id, cree_le, est_exemple, est_formation, statut, a',
    );
  });
});

describe('enregistrerFiche', () => {
  it('creates version 1, then 2, journalling CREATION then MODIFICATION', async () => {
    const a = await enregistrerFiche(T, { client_nom: 'Awa', quantite: 10 }, 'gerant');
    expect(a.id).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
    expect(a).toMatchObject({ version_enregistrement: 1, est_exemple: false, est_formation: false, client_nom: 'Awa' });
    expect(a.cree_le).toBe(a.modifie_le);
    expect(a.cree_le).toMatch(/^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}Z$/);

    const b = await enregistrerFiche(T, { id: a.id, statut: 'Confirmé', version_enregistrement: 99, cree_le: 'x' }, 'gerant');
    expect(b).toMatchObject({ version_enregistrement: 2, cree_le: a.cree_le, client_nom: 'Awa', quantite: 10, statut: 'Confirmé' });
    expect(b.op_uuid).not.toBe(a.op_uuid);

    expect((await journal()).map((e) => [e.utilisateur, e.action, e.cible, e.details])).toEqual([
      ['gerant', 'CREATION', `${T}:${a.id}`, 'version=1'],
      ['gerant', 'MODIFICATION', `${T}:${a.id}`, 'version=2'],
    ]);
  });

  it('returns the stored record untouched when the operation was already applied', async () => {
    const a = await enregistrerFiche(T, { id: 'r1', op_uuid: 'op-1', client_nom: 'Awa' }, 'collab_wifi');
    const rejeu = await enregistrerFiche(T, { id: 'r1', op_uuid: 'op-1', client_nom: 'Autre' }, 'collab_wifi');
    expect(rejeu).toEqual(a);
    expect(await lireTable(T)).toEqual([a]);
    expect(await journal()).toHaveLength(1);
    const suite = await enregistrerFiche(T, { id: 'r1', op_uuid: 'op-2', client_nom: 'Autre' }, 'collab_wifi');
    expect(suite.version_enregistrement).toBe(2);
  });

  it('stores and reads back the boolean flags', async () => {
    await enregistrerFiche(T, { id: 'b1', est_exemple: true }, 'u');
    await enregistrerFiche(T, { id: 'b2' }, 'u', true);
    const lues = Object.fromEntries((await lireTable<Fiche>(T)).map((f) => [f.id, [f.est_exemple, f.est_formation]]));
    expect(lues).toEqual({ b1: [true, false], b2: [false, true] });
    expect((await lireFichesParMode(T, true)).map((f) => f.id)).toEqual(['b2']);
    expect((await lireFichesParMode(T, false)).map((f) => f.id)).toEqual(['b1']);
  });

  it('turns an edited sample into a real record when the form passes false', async () => {
    await enregistrerFiche(T, { id: 's', est_exemple: true }, 'u');
    expect((await enregistrerFiche(T, { id: 's', est_exemple: false }, 'u')).est_exemple).toBe(false);
    expect((await enregistrerFiche(T, { id: 's', statut: 'x' }, 'u')).est_exemple).toBe(false);
  });

  it('removes the tombstone of a record saved again, and only that one', async () => {
    await supprimerFiches(T, ['r1', 'r2'], 'u');
    await enregistrerFiche(T, { id: 'r1' }, 'u');
    expect((await lireTombstones()).map((t) => t.id)).toEqual(['r2']);
  });

  it('in training mode flags the record, journals nothing and leaves tombstones alone', async () => {
    await supprimerFiches(T, ['r1'], 'u');
    const avant = await journal();
    const f = await enregistrerFiche(T, { id: 'r1' }, 'u', true);
    expect(f.est_formation).toBe(true);
    expect(await journal()).toEqual(avant);
    expect((await lireTombstones()).map((t) => t.id)).toEqual(['r1']);
  });

  it('rejects an unknown table without writing anything', async () => {
    await expect(enregistrerFiche('comptes', { id: 'x' }, 'u')).rejects.toThrow('Table inconnue : comptes');
    await expect(supprimerFiches('journal', ['x'], 'u')).rejects.toThrow('Table inconnue : journal');
    expect(await journal()).toEqual([]);
  });
});

describe('a failing write leaves nothing behind', () => {
  it('rolls back the record and the tombstone when the journal append fails', async () => {
    await supprimerFiches(T, ['r1'], 'u');
    const tombstones = await lireTombstones();
    base()
      .table('journal')
      .hook('creating', () => {
        throw new Error('disque plein');
      });
    await expect(enregistrerFiche(T, { id: 'r1', client_nom: 'Awa' }, 'u')).rejects.toThrow('disque plein');
    await expect(supprimerFiches(T, ['r9'], 'u')).rejects.toThrow('disque plein');
    expect(await lireTable(T)).toEqual([]);
    expect(await lireTombstones()).toEqual(tombstones);
    expect(await journal()).toHaveLength(1);
  });

  it('rolls back a deletion when the record cannot be stored', async () => {
    await enregistrerFiche(T, { id: 'r1' }, 'u');
    // A function cannot be cloned into IndexedDB: the put itself fails.
    await expect(enregistrerFiche(T, { id: 'r1', rappel: () => 1 }, 'u')).rejects.toThrow();
    expect((await lireTable<Fiche>(T))[0].version_enregistrement).toBe(1);
    expect(await journal()).toHaveLength(1);
  });
});

describe('supprimerFiches', () => {
  it('returns 0 at once for an empty list', async () => {
    expect(await supprimerFiches(T, [], 'u')).toBe(0);
    expect(await journal()).toEqual([]);
  });

  it('deletes, leaves tombstones and one grouped entry', async () => {
    for (const id of ['a', 'b', 'c']) await enregistrerFiche(T, { id }, 'u');
    expect(await supprimerFiches(T, ['a', 'b', 'c', 'absent', 'e'], 'chef')).toBe(5);
    expect(await lireTable(T)).toEqual([]);
    const tombs = await lireTombstones();
    expect(tombs.map((t) => [t.table, t.id, t.deleted_by])).toEqual(['a', 'b', 'c', 'absent', 'e'].map((id) => [T, id, 'chef']));
    const derniere = (await journal()).at(-1)!;
    expect([derniere.action, derniere.cible, derniere.details]).toEqual(['SUPPRESSION_GROUPEE', T, 'nb=5']);
    expect(await verifierJournal()).toEqual({ intact: true, total: 4 });
  });

  it('keeps one tombstone per record, in its first place, with the latest time and user', async () => {
    await supprimerFiches(T, ['a'], 'premier');
    await supprimerFiches(T, ['b'], 'u');
    await new Promise((r) => setTimeout(r, 5));
    await supprimerFiches(T, ['a'], 'second');
    const tombs = await lireTombstones();
    expect(tombs.map((t) => [t.id, t.deleted_by])).toEqual([
      ['a', 'second'],
      ['b', 'u'],
    ]);
    expect(tombs[0].deleted_at > tombs[1].deleted_at).toBe(true);
  });

  it('keeps the last 2,000 tombstones', async () => {
    const ids = Array.from({ length: 2001 }, (_, i) => `r${i}`);
    await supprimerFiches(T, ids.slice(0, 1000), 'u');
    await supprimerFiches(T, ids.slice(1000), 'u');
    const tombs = await lireTombstones();
    expect(tombs).toHaveLength(2000);
    expect(tombs[0].id).toBe('r1');
    expect(tombs.at(-1)!.id).toBe('r2000');
  });

  it('journals deletions in training mode too', async () => {
    await enregistrerFiche(T, { id: 'f' }, 'u', true);
    await supprimerFiches(T, ['f'], 'u');
    expect((await journal()).map((e) => e.action)).toEqual(['SUPPRESSION_GROUPEE']);
  });

  it('starts afresh over a tombstone list of another shape', async () => {
    await ecrireMeta('tombstones_sync', { pas: 'une liste' });
    await supprimerFiches(T, ['a'], 'u');
    expect((await lireMeta<unknown[]>('tombstones_sync'))?.length).toBe(1);
  });
});
