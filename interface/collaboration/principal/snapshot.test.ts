import Dexie from 'dexie';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { base, ecrireMeta, ecrireParametre, fermerBase, NOM_BASE } from '../../data/store/base';
import { enregistrerFiche, supprimerFiches } from '../../data/store/fiches';
import { MODULES } from '../../data/modules/index';
import { fusionnerStructure } from '../../data/profil/structure';
import { lireTableJson } from './lectureTable';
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

  it('ne relit une table qu’après une écriture validée sur elle', async () => {
    const lecteur = vi.fn(lireTableJson);
    const source = new SourceSnapshot(lecteur);
    const tables = async () => JSON.parse((await source.construire(fusionnerStructure(undefined), [])).json).tables;
    await tables();
    expect(lecteur).toHaveBeenCalledTimes(MODULES.length);
    await tables();
    expect(lecteur).toHaveBeenCalledTimes(MODULES.length);

    await enregistrerFiche(T, { id: 'nouveau' }, 'patron');
    expect((await tables())[T].map((f: { id: string }) => f.id)).toEqual(['nouveau']);
    expect(lecteur).toHaveBeenCalledTimes(MODULES.length + 1);
    await supprimerFiches(T, ['nouveau'], 'patron');
    expect((await tables())[T]).toEqual([]);
  });

  it('jette une lecture chevauchée par une écriture au lieu de la garder', async () => {
    let ecrire = true;
    const source = new SourceSnapshot(async (table) => {
      const lue = await lireTableJson(table);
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

describe('publication allégée', () => {
  it('laisse de côté tables et tombstones déjà acceptés par le serveur, jamais le reste', async () => {
    const source = new SourceSnapshot();
    const membres = async (complet: boolean) => {
      const pret = await source.construire(fusionnerStructure(undefined), [], complet);
      pret.retenir();
      return Object.keys(JSON.parse(pret.json));
    };
    const tout = ['app_nom', 'app_version', 'identifiant_paquet', 'structure', 'comptes', 'invitations', 'tables', 'tombstones'];
    const sansDonnees = tout.slice(0, 6);
    expect(await membres(false)).toEqual(tout); // nothing retained yet
    expect(await membres(false)).toEqual(sansDonnees);
    await enregistrerFiche(T, { id: 'r1' }, 'patron');
    expect(await membres(false)).toEqual(tout.slice(0, 7));
    await supprimerFiches(T, ['r1'], 'patron');
    expect(await membres(false)).toEqual(tout);
    expect(await membres(true)).toEqual(tout);
    expect(await membres(false)).toEqual(sansDonnees);
    source.oublierPublication();
    expect(await membres(false)).toEqual(tout);
    // A publication built but never accepted is not retained.
    await enregistrerFiche(T, { id: 'r2' }, 'patron');
    await source.construire(fusionnerStructure(undefined), [], false);
    expect(await membres(false)).toEqual(tout.slice(0, 7));
  });
});
