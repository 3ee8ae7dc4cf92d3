import Dexie from 'dexie';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { base, ecrireMeta, ecrireParametre, fermerBase, NOM_BASE } from '../../data/store/base';
import { enregistrerFiche, supprimerFiches } from '../../data/store/fiches';
import { ajouterPiecesManquantes, lirePiecesStockees } from '../../data/store/piecesFacturation';
import { MODULES } from '../../data/modules/index';
import { fusionnerStructure } from '../../data/profil/structure';
import { lireTableFiches } from './lectureTable';
import { SourceSnapshot } from './snapshot';

const T = 'evenements_devis';

beforeEach(async () => {
  fermerBase();
  await Dexie.delete(NOM_BASE);
});

describe('snapshot', () => {
  it('porte le profil stocké, les comptes complets, les invitations datées, les tables sans formation et les tombstones', async () => {
    await ecrireParametre('structure', { nomOrganisme: 'Saveurs du Fleuve' });
    await base().table('comptes').put({ id: 'c1', identifiant: 'awa', sel_hex: 'aa', pin_hash_hex: 'bb' });
    await ecrireMeta('invitations_equipe', [
      { code: '004217', expire_le: '2026-12-13T14:35:00.000Z' },
      { code: '111111', expire_le: '2026-12-13T14:35:00.000Z', expire_le_ms: 5 },
    ]);
    await enregistrerFiche(T, { id: 'reel', client_nom: 'Awa' }, 'patron');
    await enregistrerFiche(T, { id: 'exercice', client_nom: 'Stagiaire' }, 'patron', true);
    await enregistrerFiche(T, { id: 'efface' }, 'patron');
    await supprimerFiches(T, ['efface'], 'patron');

    const s = JSON.parse((await new SourceSnapshot().construire(fusionnerStructure(undefined), [])).json);
    expect(Object.keys(s)).toEqual([
      'app_nom',
      'app_version',
      'identifiant_paquet',
      'structure',
      'comptes',
      'invitations',
      'tables',
      'tombstones',
      'pieces_facturation',
    ]);
    expect(s).toMatchObject({ app_nom: 'KORVAL Festivo Pro', app_version: '1.0.1', identifiant_paquet: 'com.korval.festivo' });
    expect(s.structure).toEqual(fusionnerStructure({ nomOrganisme: 'Saveurs du Fleuve' }));
    expect(s.comptes).toEqual([{ id: 'c1', identifiant: 'awa', sel_hex: 'aa', pin_hash_hex: 'bb' }]);
    expect(s.invitations.map((i: { expire_le_ms: number }) => i.expire_le_ms)).toEqual([Date.parse('2026-12-13T14:35:00.000Z'), 5]);
    expect(Object.keys(s.tables)).toEqual(MODULES.map((m) => m.table));
    expect(s.tables[T].map((f: { id: string }) => f.id)).toEqual(['reel']);
    expect((await new SourceSnapshot().construire(fusionnerStructure(undefined), [])).comptages).toEqual(
      Object.fromEntries(MODULES.map((m) => [m.id, m.table === T ? 1 : 0])),
    );
    expect(s.tombstones).toEqual([expect.objectContaining({ table: T, id: 'efface', deleted_by: 'patron' })]);
  });

  it('sans profil ni invitations stockés, prend ceux en mémoire', async () => {
    const enMemoire = fusionnerStructure({ nomOrganisme: 'En mémoire' });
    const s = JSON.parse((await new SourceSnapshot().construire(enMemoire, [{ code: '000001', expire_le_ms: 9 }])).json);
    expect(s.structure.nomOrganisme).toBe('En mémoire');
    expect(s.invitations).toEqual([{ code: '000001', expire_le_ms: 9 }]);
  });

  it('ne relit que les fiches écrites, et toute la table après un effacement', async () => {
    const lecteur = vi.fn(lireTableFiches);
    const source = new SourceSnapshot(lecteur);
    const tables = async () => JSON.parse((await source.construire(fusionnerStructure(undefined), [])).json).tables;
    await enregistrerFiche(T, { id: 'a' }, 'patron');
    await tables();
    expect(lecteur).toHaveBeenCalledTimes(MODULES.length);

    await enregistrerFiche(T, { id: 'b' }, 'patron');
    await enregistrerFiche(T, { id: 'a', client_nom: 'Awa' }, 'patron');
    await enregistrerFiche(T, { id: 'c' }, 'patron', true);
    const t = (await tables())[T];
    expect(t.map((f: { id: string }) => f.id)).toEqual(['a', 'b']);
    expect(t[0].client_nom).toBe('Awa');
    await supprimerFiches(T, ['a'], 'patron');
    expect((await tables())[T].map((f: { id: string }) => f.id)).toEqual(['b']);
    expect(lecteur).toHaveBeenCalledTimes(MODULES.length);

    await base().table(T).clear();
    expect((await tables())[T]).toEqual([]);
    expect(lecteur).toHaveBeenCalledTimes(MODULES.length + 1);
  });

  it('jette une lecture chevauchée par une écriture au lieu de la garder', async () => {
    let ecrire = true;
    const source = new SourceSnapshot(async (table) => {
      const lue = await lireTableFiches(table);
      if (table === T && ecrire) {
        ecrire = false;
        await enregistrerFiche(T, { id: 'pendant' }, 'patron');
      }
      return lue;
    });
    const ids = async () =>
      JSON.parse((await source.construire(fusionnerStructure(undefined), [])).json).tables[T].map((f: { id: string }) => f.id);
    expect(await ids()).toEqual([]);
    expect(await ids()).toEqual(['pendant']);
  });
});

describe('publication partielle', () => {
  const publier = async (source: SourceSnapshot, revision = 7) => {
    const pret = await source.construire(fusionnerStructure(undefined), [], false);
    pret.retenir(revision);
    const { app_nom: _n, app_version: _v, identifiant_paquet: _i, ...reste } = JSON.parse(pret.json);
    return { complet: pret.complet, ...reste };
  };
  const ids = (fiches: { id: string }[]) => fiches.map((f) => f.id);

  it('après une publication complète, ne porte que ce qui a changé depuis la dernière acceptée', async () => {
    await enregistrerFiche(T, { id: 'garde' }, 'patron');
    await enregistrerFiche(T, { id: 'efface' }, 'patron');
    const source = new SourceSnapshot();
    expect((await publier(source, 5)).complet).toBe(true); // nothing accepted yet
    expect(await publier(source, 6)).toEqual({ complet: false, base: 5 });

    await enregistrerFiche(T, { id: 'nouveau' }, 'patron');
    await supprimerFiches(T, ['efface'], 'patron');
    await base().table('comptes').put({ id: 'c1', identifiant: 'awa' });
    const p = await publier(source, 8);
    expect(p).toMatchObject({ complet: false, base: 6, comptes: [{ id: 'c1', identifiant: 'awa' }] });
    expect(p.structure).toBeUndefined();
    expect(ids(p.changements[T].fiches)).toEqual(['nouveau']);
    expect(p.changements[T].retirees).toEqual(['efface']);
    expect(Object.keys(p.changements)).toEqual([T]);
    expect(p.tombstones_changees).toEqual({ ajoutees: [expect.objectContaining({ table: T, id: 'efface' })], retirees: [] });

    // A record moved to training mode leaves the copy; one a collaborator changed is sent again as it is here.
    await base().table(T).update('nouveau', { est_formation: true });
    source.republier(T, 'garde');
    source.republier(T, 'inconnu');
    const q = await publier(source, 9);
    expect(q.base).toBe(8);
    expect(ids(q.changements[T].fiches)).toEqual(['garde']);
    expect(q.changements[T].retirees).toEqual(['nouveau', 'inconnu']);
    expect(await publier(source, 10)).toEqual({ complet: false, base: 9 });
  });

  it('porte les factures et avoirs émis depuis la dernière acceptée, sans les relire tant qu’aucun ne s’ajoute', async () => {
    const facture = { numero: 'FAC-2026-0001', genre: 'facture' };
    const avoir = { numero: 'AV-2026-0001', genre: 'avoir', factureReference: 'FAC-2026-0001' };
    await ajouterPiecesManquantes([facture]);
    const lecteur = vi.fn(lirePiecesStockees);
    const source = new SourceSnapshot(lireTableFiches, lecteur);
    expect(await publier(source, 1)).toMatchObject({ complet: true, pieces_facturation: [facture] });
    await ecrireParametre('structure', { nomOrganisme: 'Autre' }); // another setting: the pieces are not read again
    expect((await publier(source, 2)).pieces_facturation).toBeUndefined();
    expect(lecteur).toHaveBeenCalledTimes(1);

    await ajouterPiecesManquantes([avoir]);
    expect((await publier(source, 3)).pieces_facturation).toEqual([avoir, facture]);
    expect(await publier(source, 4)).toEqual({ complet: false, base: 3 });
    expect(lecteur).toHaveBeenCalledTimes(2);
  });

  it('repart de la dernière acceptée quand une publication n’est pas retenue, de tout après un oubli', async () => {
    const source = new SourceSnapshot();
    await publier(source, 3);
    await enregistrerFiche(T, { id: 'r1' }, 'patron');
    source.republier(T, 'r0');
    await source.construire(fusionnerStructure(undefined), [], false); // refused: never retained
    const p = await publier(source, 4);
    expect(p.base).toBe(3);
    expect(ids(p.changements[T].fiches)).toEqual(['r1']);
    expect(p.changements[T].retirees).toEqual(['r0']);
    source.oublierPublication();
    expect(await publier(source, 5)).toMatchObject({ complet: true, tables: { [T]: [{ id: 'r1' }] } });
  });
});
