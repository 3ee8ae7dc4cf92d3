// The exchange cycle against the real store (IndexedDB from fake-indexeddb); only the server side is a fake.
import Dexie from 'dexie';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { base, ecrireMeta, fermerBase, lireMeta, lireTable, NOM_BASE } from '../../data/store/base';
import { enregistrerFiche, supprimerFiches } from '../../data/store/fiches';
import { TABLES_MODULES } from '../../data/modules/index';
import type { EntreeJournal } from '../../data/modele/types';
import { adopterChampsComptes, adopterChampsInvitations } from '../../access/equipe/stockage';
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
    adopterComptes: adopterChampsComptes,
    adopterInvitations: adopterChampsInvitations,
    publier,
    lirePosition: async () => (await lireMeta<string>('position')) || undefined,
    noterPosition: (p) => ecrireMeta('position', p ?? null),
    tablesModules: TABLES_MODULES,
    ...enPlus,
  };
  return { d, publier };
}

/** The server's queue as the pull treats it: a confirmation drops up to that entry, a pull returns all the rest. */
function serveur(file: Record<string, unknown>[], champs: Partial<ResultatMutations>[] = []) {
  const confirmations: (string | undefined)[] = [];
  const tirer = async (jusqua?: string) => {
    confirmations.push(jusqua);
    const i = file.findIndex((e) => e.op_uuid === jusqua);
    if (jusqua && i >= 0) file.splice(0, i + 1);
    return tirage({ mutations: [...file], jusqua: file.at(-1)?.op_uuid as string | undefined, ...champs.shift() });
  };
  return { file, confirmations, tirer };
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

  it('ne confirme que ce qui est enregistré : le reste revient au tirage suivant, sans publier entre-temps', async () => {
    let panne = true;
    const s = serveur(
      [
        { op_uuid: 'a', type: 'upsert', table: T, record: { id: 'a', op_uuid: 'a' }, utilisateur: 'awa' },
        { op_uuid: 'b', type: 'upsert', table: T, record: { id: 'b', op_uuid: 'b' }, utilisateur: 'awa' },
      ],
      [
        {
          comptes_maj: [{ id: 'c1', pin_hash_hex: 'nouveau', premier_acces: false }],
          invitations_maj: [{ code: '004217', statut: 'consommee' }],
        },
      ],
    );
    const { d, publier } = dependances([], {
      tirer: s.tirer,
      enregistrer: async (table, record, u) => {
        if (record.id === 'b' && panne) {
          panne = false;
          throw new Error('disque plein');
        }
        return enregistrerFiche(table, record, u);
      },
    });
    await base().table('comptes').put({ id: 'c1', identifiant: 'awa', actif: true, pin_hash_hex: 'initial', premier_acces: true });
    const nouvelle = { code: '111111', statut: 'active' };
    await ecrireMeta('invitations_equipe', [{ code: '004217', statut: 'active' }, nouvelle]);
    const e = new Synchroniseur(d);
    await expect(e.cycle()).rejects.toThrow('disque plein');
    expect(publier).not.toHaveBeenCalled();
    expect(e.enAttente).toBe(1);
    expect(await base().table('comptes').get('c1')).toMatchObject({ pin_hash_hex: 'initial' });

    // Accepted by the server between the two pulls.
    s.file.push({ op_uuid: 'c', type: 'delete', table: T, id: 'a', utilisateur: 'awa' });
    const issue = await e.cycle();
    expect(s.confirmations).toEqual([undefined, 'a']);
    const invitations = [{ code: '004217', statut: 'consommee' }, nouvelle];
    expect(issue).toMatchObject({ appliquees: 3, comptesMaj: true, invitations });
    expect((await lireTable<{ id: string }>(T)).map((f) => f.id)).toEqual(['b']);
    expect(await base().table('comptes').get('c1')).toEqual({
      id: 'c1',
      identifiant: 'awa',
      actif: true,
      pin_hash_hex: 'nouveau',
      premier_acces: false,
    });
    expect(await lireMeta('invitations_equipe')).toEqual(invitations);
    expect(publier).toHaveBeenCalledTimes(1);
    expect(s.file).toHaveLength(2); // still held until the next pull confirms them

    expect(await e.cycle()).toMatchObject({ appliquees: 0 });
    expect(s.confirmations.at(-1)).toBe('c');
    expect(s.file).toEqual([]);
  });

  it('confirme après un redémarrage ce qu’il avait enregistré, sans rejouer la modification par-dessus une retouche du propriétaire', async () => {
    const s = serveur([
      { op_uuid: 'o1', type: 'upsert', table: T, record: { id: 'r1', op_uuid: 'o1', client_nom: 'Awa' }, utilisateur: 'awa' },
    ]);
    const { d } = dependances([], { tirer: s.tirer });
    await new Synchroniseur(d).cycle();
    // Cut before the position was kept: the same change comes again, and the store skips it.
    await ecrireMeta('position', null);
    await new Synchroniseur(d).cycle();
    await enregistrerFiche(T, { id: 'r1', client_nom: 'Patron' }, 'patron'); // the owner edits it afterwards
    // Restarted before its next pull: the kept position is confirmed first, so nothing comes back over the edit.
    expect(await new Synchroniseur(d).cycle()).toMatchObject({ appliquees: 0 });
    expect(s.confirmations).toEqual([undefined, undefined, 'o1']);
    expect(s.file).toEqual([]);
    expect(await lireTable(T)).toEqual([expect.objectContaining({ id: 'r1', client_nom: 'Patron', version_enregistrement: 2 })]);
    expect(await journal()).toEqual([
      ['awa', 'CREATION', `${T}:r1`],
      ['patron', 'MODIFICATION', `${T}:r1`],
    ]);
  });

  it('ne touche pas aux comptes ni aux invitations quand le serveur n’en renvoie pas', async () => {
    const comptes = vi.fn(async () => undefined);
    const invitations = vi.fn(async () => []);
    const { d } = dependances([tirage({ comptes_maj: [] }), tirage({ comptes_maj: null, invitations_maj: [{ statut: 'x' }] })], {
      adopterComptes: comptes,
      adopterInvitations: invitations,
    });
    const e = new Synchroniseur(d);
    expect(await e.cycle()).toMatchObject({ comptesMaj: false });
    expect((await e.cycle()).invitations).toBeUndefined();
    expect(comptes).not.toHaveBeenCalled();
    expect(invitations).not.toHaveBeenCalled();
  });

  // The owner decides who is in: whatever the server sends, `actif`, `role` and the list of invitations stay the
  // owner's, and a revoked or unknown account takes nothing.
  it('ne prend du serveur que les champs d’un premier accès, sur un compte actif', async () => {
    const comptes = base().table('comptes');
    await comptes.bulkPut([
      { id: 'actif', role: 'operateur', actif: true, pin_hash_hex: 'i', premier_acces: true },
      { id: 'revoque', role: 'operateur', actif: false, pin_hash_hex: 'i', premier_acces: true },
    ]);
    await ecrireMeta('invitations_equipe', [{ code: '222222', statut: 'active' }]);
    const premierAcces = { pin_hash_hex: 'p', sel_hex: 's', mot_de_passe_hash_hex: 'm', premier_acces: false };
    const { d } = dependances([
      tirage({
        comptes_maj: [
          { id: 'actif', ...premierAcces, actif: false, role: 'proprietaire', identifiant: 'autre' },
          { id: 'revoque', ...premierAcces, actif: true },
          { id: 'inconnu', ...premierAcces, actif: true },
        ],
        invitations_maj: [
          { code: '222222', statut: 'active', expire_le_ms: 0 },
          { code: '333333', statut: 'consommee' },
        ],
      }),
    ]);
    await new Synchroniseur(d).cycle();
    expect(await comptes.toArray()).toEqual([
      { id: 'actif', role: 'operateur', actif: true, ...premierAcces },
      { id: 'revoque', role: 'operateur', actif: false, pin_hash_hex: 'i', premier_acces: true },
    ]);
    expect(await lireMeta('invitations_equipe')).toEqual([{ code: '222222', statut: 'active' }]);
  });
});
