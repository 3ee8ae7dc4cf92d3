// The exchange cycle against the real store (IndexedDB from fake-indexeddb); only the server side is a fake.
import Dexie from 'dexie';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { base, fermerBase, lireMeta, lireTable, NOM_BASE } from '../../data/store/base';
import { enregistrerFiche, supprimerFiches } from '../../data/store/fiches';
import { TABLES_MODULES } from '../../data/modules/index';
import type { EntreeJournal } from '../../data/modele/types';
import { stockerComptes, stockerInvitations } from '../../access/equipe/stockage';
import type { ResultatMutations } from '../../host/collaboration';
import { Synchroniseur, type DependancesCycle } from './cycle';

const T = 'evenements_devis';
const journal = async () =>
  (await base().table<EntreeJournal>('journal').orderBy('horodatage').toArray()).map((e) => [e.utilisateur, e.action, e.cible]);
const tirage = (p: Partial<ResultatMutations>): ResultatMutations => ({
  ok: true,
  message: '',
  mutations: [],
  sessions: [],
  revision: 1,
  ...p,
});

function dependances(tirages: ResultatMutations[], enPlus: Partial<DependancesCycle> = {}) {
  const publier = vi.fn(async () => ({ ok: true, message: '' }));
  const d: DependancesCycle = {
    tirer: async () => tirages.shift() ?? tirage({}),
    enregistrer: (table, record, u) => enregistrerFiche(table, record, u, false),
    supprimer: (table, ids, u) => supprimerFiches(table, ids, u),
    stockerComptes,
    stockerInvitations,
    publier,
    tablesModules: TABLES_MODULES,
    ...enPlus,
  };
  return { d, publier };
}

beforeEach(async () => {
  fermerBase();
  await Dexie.delete(NOM_BASE);
});

describe('cycle d’échange', () => {
  it('applique les modifications dans l’ordre, écarte celles qui ne peuvent pas s’appliquer, puis publie', async () => {
    await enregistrerFiche(T, { id: 'vieux', client_nom: 'Ancien' }, 'patron');
    const { d, publier } = dependances([
      tirage({
        mutations: [
          {
            op_uuid: 'o1',
            type: 'upsert',
            table: T,
            record: { id: 'r1', op_uuid: 'o1', client_nom: 'Awa', version_enregistrement: 7 },
            utilisateur: 'awa',
          },
          { op_uuid: 'o2', type: 'upsert', table: 'piratage', record: { id: 'x' }, utilisateur: 'awa' },
          { op_uuid: 'o3', type: 'upsert', table: T, record: { client_nom: 'sans id' }, utilisateur: 'awa' },
          { op_uuid: 'o4', type: 'delete', table: T, utilisateur: 'awa' },
          { op_uuid: 'o5', type: 'renommer', table: T, id: 'vieux' },
          { op_uuid: 'o6', type: 'delete', table: T, id: 'vieux', utilisateur: '' },
          { op_uuid: 'o1', type: 'upsert', table: T, record: { id: 'r1', op_uuid: 'o1', client_nom: 'rejoué' }, utilisateur: 'awa' },
        ],
        sessions: [{ token: 't' }],
        revision: 12,
        comptes_maj: null,
        invitations_maj: null,
      }),
    ]);
    const issue = await new Synchroniseur(d).cycle();
    expect(issue).toEqual({
      appliquees: 3,
      ignorees: [
        "Modification d'un collaborateur ignorée : la table « piratage » n'existe pas sur cet appareil.",
        "Modification d'un collaborateur ignorée : fiche sans identifiant (evenements_devis).",
        "Suppression d'un collaborateur ignorée : identifiant manquant (evenements_devis).",
      ],
      comptesMaj: false,
      sessions: [{ token: 't' }],
      revision: 12,
    });
    // The local version follows the local store, whatever the server numbered; the replay changed nothing.
    expect(await lireTable(T)).toEqual([
      expect.objectContaining({ id: 'r1', op_uuid: 'o1', client_nom: 'Awa', version_enregistrement: 1 }),
    ]);
    expect(await journal()).toEqual([
      ['patron', 'CREATION', `${T}:vieux`],
      ['awa', 'CREATION', `${T}:r1`],
      ['collab_wifi', 'SUPPRESSION_GROUPEE', T],
    ]);
    expect(publier).toHaveBeenCalledTimes(1);
  });

  it('garde ce qui n’a pas pu s’appliquer pour le cycle suivant, sans publier entre-temps', async () => {
    let panne = true;
    const { d, publier } = dependances(
      [
        tirage({
          mutations: [
            { op_uuid: 'a', type: 'upsert', table: T, record: { id: 'a', op_uuid: 'a' }, utilisateur: 'awa' },
            { op_uuid: 'b', type: 'upsert', table: T, record: { id: 'b', op_uuid: 'b' }, utilisateur: 'awa' },
          ],
          comptes_maj: [{ id: 'c1', identifiant: 'awa', pin_hash_hex: 'nouveau', premier_acces: false }],
          invitations_maj: [{ code: '004217', statut: 'consommee' }],
        }),
        tirage({ mutations: [{ op_uuid: 'c', type: 'delete', table: T, id: 'a', utilisateur: 'awa' }] }),
      ],
      {
        enregistrer: async (table, record, u) => {
          if (record.id === 'b' && panne) {
            panne = false;
            throw new Error('disque plein');
          }
          return enregistrerFiche(table, record, u);
        },
      },
    );
    await base().table('comptes').put({ id: 'c1', identifiant: 'awa', pin_hash_hex: 'initial', premier_acces: true });
    const e = new Synchroniseur(d);
    await expect(e.cycle()).rejects.toThrow('disque plein');
    expect(publier).not.toHaveBeenCalled();
    expect(e.enAttente).toBe(1);
    expect(await base().table('comptes').get('c1')).toMatchObject({ pin_hash_hex: 'initial' });

    const issue = await e.cycle();
    expect(issue).toMatchObject({ appliquees: 3, comptesMaj: true, invitations: [{ code: '004217', statut: 'consommee' }] });
    expect((await lireTable<{ id: string }>(T)).map((f) => f.id)).toEqual(['b']);
    expect(await base().table('comptes').get('c1')).toEqual({
      id: 'c1',
      identifiant: 'awa',
      pin_hash_hex: 'nouveau',
      premier_acces: false,
    });
    expect(await lireMeta('invitations_equipe')).toEqual([{ code: '004217', statut: 'consommee' }]);
    expect(publier).toHaveBeenCalledTimes(1);
  });

  it('ne touche pas aux comptes quand le serveur n’en renvoie pas, et ignore une liste vide', async () => {
    const stocker = vi.fn(async () => undefined);
    const { d } = dependances([tirage({ comptes_maj: [] }), tirage({ comptes_maj: null, invitations_maj: [] })], {
      stockerComptes: stocker,
    });
    const e = new Synchroniseur(d);
    expect(await e.cycle()).toMatchObject({ comptesMaj: false });
    expect((await e.cycle()).invitations).toEqual([]);
    expect(stocker).not.toHaveBeenCalled();
  });
});
