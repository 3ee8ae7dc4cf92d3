import { IDBFactory } from 'fake-indexeddb';
import { describe, expect, it } from 'vitest';
import type { MutationCollaboration } from '../../exchange/conflits/resolution';
import { estDuCompte, type Conflit } from '../../exchange/conflits/types';
import { ClientCollaborateur, MESSAGES, type EtatClient } from './client';
import { ecrituresCollaborateur } from './ecritures';
import type { Reponse, Reseau } from './reseau';
import { CLE_FILE_ANONYME } from './filesComptes';
import { miroirIndexedDB } from './miroirDurable';
import { stockageNavigateur } from './stockage';

const COMPTE = { id: 'c1', identifiant: 'awa', role: 'operateur' };
const AWA = { id: 'c1', nom: 'awa' };

/** The browser's two storages, in memory: the client's real storage code runs against them. */
class Memoire implements Storage {
  private m = new Map<string, string>();
  get length() {
    return this.m.size;
  }
  key(i: number) {
    return [...this.m.keys()][i] ?? null;
  }
  getItem(k: string) {
    return this.m.get(k) ?? null;
  }
  setItem(k: string, v: string) {
    this.m.set(k, String(v));
  }
  removeItem(k: string) {
    this.m.delete(k);
  }
  clear() {
    this.m.clear();
  }
}

const ok = (corps: Record<string, unknown>): Reponse => ({ reseau: false, statut: 200, corps: { ok: true, ...corps } });
const statut = (s: number, corps: Record<string, unknown> = {}): Reponse => ({ reseau: false, statut: s, corps });
const COUPE: Reponse = { reseau: true };

/**
 * A scripted principal: answers mutations from `reponses` in turn (default accepted), snapshots from `copie`; the
 * session of a token is the account of `comptes[jeton]`. `file` is the stored queue of COMPTE.
 */
function banc(options: { jeton?: string; file?: MutationCollaboration[] } = {}) {
  const etat: Partial<EtatClient> = {};
  const conflits: Conflit[] = [];
  const envoyees: { m: MutationCollaboration; force: boolean; jeton: string }[] = [];
  const reponses: (Reponse | Promise<Reponse>)[] = [];
  let copie: Reponse | Promise<Reponse> = ok({ compte: COMPTE, tables: { t: [{ id: 'p1' }] }, structure: { nomOrganisme: 'X' } });
  const local = new Memoire();
  const session = new Memoire();
  const stockage = stockageNavigateur(
    () => local,
    () => session,
  );
  if (options.file) stockage.ecrireFile(AWA, options.file);
  if (options.jeton) stockage.ecrireJeton(options.jeton);
  const reseau: Reseau = {
    rejoindre: async () => COUPE,
    sel: async () => COUPE,
    connexion: async () => COUPE,
    instantane: async () => copie,
    envoyer: async (jeton, m, force) => {
      envoyees.push({ m, force, jeton });
      return (await reponses.shift()) ?? ok({ record: m.record });
    },
    deconnexion: async () => undefined,
  };
  let n = 0;
  const client = new ClientCollaborateur({
    reseau,
    stockage,
    modules: [{ table: 't' }],
    publier: (p) => Object.assign(etat, p),
    ajouterConflits: (c) => conflits.push(...c),
    uuid: () => `op-${++n}`,
    attenteRejeuMs: 50,
  });
  return {
    client,
    etat,
    conflits,
    envoyees,
    reponses,
    stockage,
    local,
    stockee: () => stockage.lireFile(COMPTE.id),
    jetonStocke: () => stockage.lireJeton(),
    copie: (r: Reponse | Promise<Reponse>) => (copie = r),
  };
}

async function connecte(b: ReturnType<typeof banc>) {
  await b.client.adopterConnexion('jet', COMPTE, {});
  return b;
}

describe('reprise au chargement', () => {
  it('un jeton encore valable reconnecte sans mot de passe ; une coupure le fait oublier avec le message réseau', async () => {
    const b = banc({ jeton: 'jet' });
    expect(await b.client.reprendre()).toMatchObject({ ok: true, compte: COMPTE });
    expect(b.etat.tables).toEqual({ t: [{ id: 'p1' }] });

    const c = banc({ jeton: 'jet' });
    c.copie(COUPE);
    expect(await c.client.reprendre()).toEqual({ ok: false, message: MESSAGES.reseau });
    expect(c.jetonStocke()).toBe('');

    const d = banc({ jeton: 'jet' });
    d.copie(statut(401, { erreur: 'Session révoquée par le Propriétaire.' }));
    expect(await d.client.reprendre()).toEqual({ ok: false, message: 'Session révoquée par le Propriétaire.' });
    expect(await banc().client.reprendre()).toBeNull();
  });
});

describe('rafraîchissement', () => {
  it('pose la file hors ligne sur la copie reçue, et une copie mal formée laisse l’écran tel quel', async () => {
    const b = await connecte(banc({ file: [{ op_uuid: 'q', type: 'upsert', table: 't', record: { id: 'n' }, cree_le: '' }] }));
    expect(b.etat.tables).toEqual({ t: [{ id: 'n' }, { id: 'p1' }] });
    b.copie({ reseau: false, statut: 200, corps: { pas: 'attendu' } });
    await b.client.rafraichir();
    expect(b.etat.tables).toEqual({ t: [{ id: 'n' }, { id: 'p1' }] });
    expect(b.etat.enLigne).toBe(false);
    expect(b.etat.compte).toEqual(COMPTE);
  });

  it('prend les factures émises par le principal avec la copie, et les oublie avec la session', async () => {
    const facture = { numero: 'FAC-2026-0001', genre: 'facture' };
    const b = banc();
    b.copie(ok({ compte: COMPTE, tables: { t: [] }, pieces_facturation: [facture, 'illisible', null] }));
    await connecte(b);
    expect(b.etat.pieces).toEqual([facture]);
    // A copy without the list leaves the one shown as it is.
    b.copie(ok({ compte: COMPTE, tables: { t: [] } }));
    await b.client.rafraichir();
    expect(b.etat.pieces).toEqual([facture]);
    b.copie(statut(401));
    await b.client.rafraichir();
    expect(b.etat).toMatchObject({ compte: null, pieces: [] });
  });

  it('une session refusée ramène à l’écran de connexion sans toucher à la file', async () => {
    const file: MutationCollaboration[] = [{ op_uuid: 'q', type: 'delete', table: 't', id: 'p1', cree_le: '' }];
    const b = await connecte(banc({ file }));
    b.copie(statut(403, 'pas du json' as never));
    await b.client.rafraichir();
    expect(b.etat).toMatchObject({ jeton: '', compte: null, tables: {}, messageRejoindre: MESSAGES.revoqueInstantane });
    expect(b.stockee()).toEqual(file);
  });
});

describe('envoi d’un changement', () => {
  it('hors ligne : mis en file, montré aussitôt, et la même opération renvoyée ne fait pas doublon', async () => {
    const b = await connecte(banc());
    b.reponses.push(COUPE, COUPE);
    const r = await b.client.envoyer({ type: 'upsert', table: 't', record: { id: 'n', op_uuid: 'op-x' }, base_version: 0 });
    expect(r).toMatchObject({ ok: true, horsLigne: true, message: MESSAGES.horsLigne });
    expect(b.etat.tables?.t).toEqual([{ id: 'n', op_uuid: 'op-x' }, { id: 'p1' }]);
    expect(b.etat.enLigne).toBe(false);
    await b.client.envoyer({ type: 'upsert', table: 't', record: { id: 'n', op_uuid: 'op-x', v: 2 } });
    expect(b.stockee().map((m) => [m.op_uuid, m.record?.v])).toEqual([['op-x', 2]]);
  });

  it.each([
    [statut(409, { current: { id: 'n', version_enregistrement: 3 } }), { ok: false, conflit: true, message: MESSAGES.conflit }],
    [
      statut(403, { erreur: 'Rôle Lecteur : accès strictement en lecture seule.' }),
      { ok: false, message: 'Rôle Lecteur : accès strictement en lecture seule.' },
    ],
    [statut(401), { ok: false, message: MESSAGES.revoqueEnvoi }],
    [statut(500, { ok: false }), { ok: false, message: "Action refusée par l'appareil maître." }],
  ])('issue %#', async (reponse, attendu) => {
    const b = await connecte(banc());
    b.reponses.push(reponse);
    expect(await b.client.envoyer({ type: 'upsert', table: 't', record: { id: 'n' }, base_version: 1 })).toEqual(attendu);
    expect(b.stockee()).toEqual([]);
    if (!reponse.reseau && reponse.statut === 409)
      expect(b.conflits).toEqual([
        { id: 'n', table: 't', local: { id: 'n' }, distant: { id: 'n', version_enregistrement: 3 }, source: 'wifi', compte: COMPTE.id },
      ]);
    if (!reponse.reseau && reponse.statut === 401) expect(b.etat).toMatchObject({ compte: null, messageRejoindre: MESSAGES.revoqueEnvoi });
  });

  it('une copie demandée avant qu’un changement soit accepté, reçue après, ne le retire pas de la liste', async () => {
    const b = await connecte(banc());
    let repondre: (r: Reponse) => void = () => undefined;
    b.copie(new Promise<Reponse>((ok) => (repondre = ok)) as unknown as Reponse);
    const lente = b.client.rafraichir();
    // The Wi-Fi is bad: the read that follows the save fails, the slow one arrives last with the old tables.
    b.copie(COUPE);
    expect(await b.client.envoyer({ type: 'upsert', table: 't', record: { id: 'n' }, base_version: 0 })).toMatchObject({ ok: true });
    repondre(ok({ compte: COMPTE, tables: { t: [{ id: 'p1' }] } }));
    await lente;
    expect(b.etat.tables?.t).toEqual([{ id: 'n' }, { id: 'p1' }]);
    // A copy requested after the change holds it: from then on the server's word stands alone.
    b.copie(ok({ compte: COMPTE, tables: { t: [{ id: 'p1' }, { id: 'n', par: 'serveur' }] } }));
    await b.client.rafraichir();
    expect(b.etat.tables?.t).toEqual([{ id: 'p1' }, { id: 'n', par: 'serveur' }]);
  });

  it('acceptée, elle est montrée même si le rafraîchissement qui suit échoue', async () => {
    const b = await connecte(banc());
    b.copie(COUPE);
    expect(await b.client.envoyer({ type: 'delete', table: 't', id: 'p1' })).toEqual({ ok: true });
    expect(b.etat.tables?.t).toEqual([]);
    b.reponses.push(ok({ record: { id: 'n', version_enregistrement: 1 } }));
    await b.client.envoyer({ type: 'upsert', table: 't', record: { id: 'n' }, base_version: 0 });
    expect(b.etat.tables?.t).toEqual([{ id: 'n', version_enregistrement: 1 }]);
  });

  it('sans session : refusé sans requête', async () => {
    const b = banc();
    expect(await b.client.envoyer({ type: 'delete', table: 't', id: 'p1' })).toEqual({ ok: false, message: MESSAGES.sansSession });
    expect(b.envoyees).toEqual([]);
  });
});

describe('rejeu de la file', () => {
  const trois = (): MutationCollaboration[] =>
    ['a', 'b', 'c'].map((op) => ({ op_uuid: op, type: 'upsert', table: 't', record: { id: op }, cree_le: '' }));

  it('une nouvelle coupure garde les trois opérations dans l’ordre', async () => {
    const b = await connecte(banc({ file: trois() }));
    b.reponses.push(COUPE);
    await b.client.synchroniser();
    expect(b.stockee().map((m) => m.op_uuid)).toEqual(['a', 'b', 'c']);
    expect(b.etat.enLigne).toBe(false);
  });

  it('acceptées, refusées pour le rôle ou en conflit, elles quittent la file ; la coupure arrête le reste', async () => {
    const b = await connecte(banc({ file: [...trois(), { op_uuid: 'd', type: 'delete', table: 't', id: 'p1', cree_le: '' }] }));
    b.reponses.push(statut(403, { erreur: 'non' }), statut(409, { current: { id: 'b' } }), COUPE);
    await b.client.rejouer();
    expect(b.envoyees.map((e) => [e.m.op_uuid, e.force])).toEqual([
      ['a', false],
      ['b', false],
      ['c', false],
    ]);
    expect(b.stockee().map((m) => m.op_uuid)).toEqual(['c', 'd']);
    expect(b.conflits.map((c) => c.id)).toEqual(['b']);
    await b.client.rejouer();
    expect(b.stockee()).toEqual([]);
    expect(b.etat.enLigne).toBe(true);
  });

  it('un disque plein chez le maître (503) garde la file en ordre, en ligne, et chaque nouveau changement derrière elle', async () => {
    const plein = statut(503, { ok: false, erreur: 'Le disque de l’appareil maître est plein.' });
    const b = await connecte(banc({ file: trois() }));
    b.reponses.push(ok({}), plein);
    await b.client.synchroniser();
    expect(b.stockee().map((m) => m.op_uuid)).toEqual(['b', 'c']);
    expect(b.etat.enLigne).not.toBe(false);
    b.reponses.push(plein);
    expect(await b.client.envoyer({ type: 'delete', table: 't', id: 'p1' })).toEqual({
      ok: true,
      horsLigne: true,
      message: 'Le disque de l’appareil maître est plein.',
    });
    expect(b.stockee().map((m) => m.op_uuid)).toEqual(['b', 'c', 'op-1']);
    // Room again: the queue drains, oldest first.
    await b.client.synchroniser();
    expect(b.envoyees.map((e) => e.m.op_uuid)).toEqual(['a', 'b', 'b', 'b', 'c', 'op-1']);
    expect(b.stockee()).toEqual([]);
  });

  it('un jeton refusé en cours de rejeu laisse la file stockée telle quelle', async () => {
    const b = await connecte(banc({ file: trois() }));
    b.reponses.push(ok({}), statut(401, {}));
    await b.client.rejouer();
    expect(b.stockee().map((m) => m.op_uuid)).toEqual(['a', 'b', 'c']);
    expect(b.etat).toMatchObject({ compte: null, messageRejoindre: MESSAGES.revoqueRejeu });
  });

  it('un changement attend le rejeu, mais pas la copie relue après lui (longue sur un mauvais Wi-Fi)', async () => {
    const b = await connecte(banc({ file: trois().slice(0, 1) }));
    b.copie(new Promise<Reponse>(() => undefined));
    expect(await b.client.envoyer({ type: 'upsert', table: 't', record: { id: 'z', op_uuid: 'z' } })).toMatchObject({ ok: true });
    expect(b.envoyees.map((e) => e.m.op_uuid)).toEqual(['a', 'z']);
    expect(b.stockee()).toEqual([]);
  });

  it('un changement mis en file pendant un rejeu n’est pas perdu', async () => {
    const b = await connecte(banc({ file: trois().slice(0, 1) }));
    let liberer!: (r: Reponse) => void;
    // The replay's answer is held back; the change made meanwhile waits for it, then meets a cut.
    b.reponses.push(new Promise<Reponse>((r) => (liberer = r)), COUPE);
    const rejeu = b.client.rejouer();
    const envoi = b.client.envoyer({ type: 'upsert', table: 't', record: { id: 'z', op_uuid: 'z' } });
    liberer(ok({}));
    await rejeu;
    expect(await envoi).toMatchObject({ ok: true, horsLigne: true });
    expect(b.stockee().map((m) => m.op_uuid)).toEqual(['z']);
  });

  it('un rejeu qui traîne (mauvais Wi-Fi) ne retient pas l’enregistrement : il passe derrière la file, sans doublon', async () => {
    const b = await connecte(banc({ file: trois().slice(0, 1) }));
    let liberer!: (r: Reponse) => void;
    b.reponses.push(new Promise<Reponse>((r) => (liberer = r)));
    const rejeu = b.client.rejouer();
    const envoi = await b.client.envoyer({ type: 'upsert', table: 't', record: { id: 'z', op_uuid: 'z' } });
    expect(envoi).toMatchObject({ ok: true, horsLigne: true, message: MESSAGES.horsLigne });
    expect(b.etat.enLigne).not.toBe(false);
    expect(b.envoyees.map((e) => e.m.op_uuid)).toEqual(['a']);
    expect(b.stockee().map((m) => m.op_uuid)).toEqual(['a', 'z']);
    liberer(ok({}));
    await rejeu;
    expect(b.stockee().map((m) => m.op_uuid)).toEqual(['z']);
    await b.client.synchroniser();
    expect(b.envoyees.map((e) => e.m.op_uuid)).toEqual(['a', 'z']);
    expect(b.stockee()).toEqual([]);
  });

  it('un changement fait alors que la file n’est pas vide part après elle, jamais devant', async () => {
    const b = await connecte(banc({ file: trois().slice(0, 1) }));
    await b.client.envoyer({ type: 'delete', table: 't', id: 'a' });
    expect(b.envoyees.map((e) => e.m.op_uuid)).toEqual(['a', 'op-1']);
    const c = await connecte(banc({ file: trois().slice(0, 1) }));
    c.reponses.push(COUPE);
    expect(await c.client.envoyer({ type: 'delete', table: 't', id: 'a' })).toMatchObject({ ok: true, horsLigne: true });
    expect(c.envoyees.map((e) => e.m.op_uuid)).toEqual(['a']);
    expect(c.stockee().map((m) => m.op_uuid)).toEqual(['a', 'op-1']);
  });
});

describe('écritures de l’espace de travail', () => {
  it('construit l’enveloppe complète et supprime dans l’ordre jusqu’au premier refus', async () => {
    const b = await connecte(banc());
    const w = ecrituresCollaborateur(
      (d) => b.client.envoyer(d),
      () => new Date('2026-05-01T10:00:00.000Z'),
      () => 'u',
    );
    const r = await w.enregistrer('t', { client_nom: 'Koumba' }, 2);
    expect(b.envoyees[0].m).toMatchObject({
      type: 'upsert',
      base_version: 2,
      record: { id: 'u', op_uuid: 'u', version_enregistrement: 3, cree_le: '2026-05-01T10:00:00.000Z', est_formation: false },
    });
    expect(r.ok).toBe(true);
    b.reponses.push(ok({}), statut(403, {}));
    expect(await w.supprimer('t', ['x', 'y', 'z'])).toEqual({ ok: false, supprimes: ['x'], message: 'Action refusée pour votre rôle.' });
  });

  it('hors ligne et conflit gardent le message de l’envoi', async () => {
    const b = await connecte(banc());
    const w = ecrituresCollaborateur((d) => b.client.envoyer(d));
    b.reponses.push(COUPE);
    expect(await w.enregistrer('t', { id: 'k' })).toMatchObject({ ok: true, message: MESSAGES.horsLigne });
    const c = await connecte(banc());
    c.reponses.push(statut(409, { current: { id: 'k' } }));
    const w2 = ecrituresCollaborateur((d) => c.client.envoyer(d));
    expect(await w2.enregistrer('t', { id: 'k' }, 1)).toEqual({ ok: false, conflit: true, message: MESSAGES.conflit });
  });
});

describe('un téléphone partagé par plusieurs comptes', () => {
  const BEN = { id: 'c2', identifiant: 'ben', nom_complet: 'Ben Loemba', role: 'gestionnaire' };
  const suppression = (op: string, id: string): MutationCollaboration => ({ op_uuid: op, type: 'delete', table: 't', id, cree_le: '' });

  it('la file d’un compte déconnecté ne part jamais sous le jeton suivant, et repart sous le sien à son retour', async () => {
    const b = await connecte(banc());
    b.reponses.push(COUPE);
    await b.client.envoyer({ type: 'delete', table: 't', id: 'p1' });
    b.client.deconnecter();
    expect(b.etat.file).toEqual([]);

    await b.client.adopterConnexion('jet-ben', BEN, {});
    await b.client.synchroniser();
    await b.client.envoyer({ type: 'upsert', table: 't', record: { id: 'n', op_uuid: 'op-ben' } });
    expect(b.envoyees.map((e) => [e.jeton, e.m.op_uuid])).toEqual([
      ['jet', 'op-1'],
      ['jet-ben', 'op-ben'],
    ]);
    expect(b.etat.file).toEqual([]);
    expect(b.stockee().map((m) => m.id)).toEqual(['p1']);
    b.client.deconnecter();
    expect(b.stockage.attentes()).toEqual([{ auteur: AWA, nombre: 1 }]);

    await b.client.adopterConnexion('jet', COMPTE, {});
    await b.client.synchroniser();
    expect(b.envoyees.slice(2).map((e) => [e.jeton, e.m.op_uuid])).toEqual([['jet', 'op-1']]);
    expect(b.stockage.attentes()).toEqual([]);
  });

  it('un envoi resté en route à la déconnexion retombe dans la file de son auteur, pas dans celle du suivant', async () => {
    const b = await connecte(banc());
    let liberer!: (r: Reponse) => void;
    b.reponses.push(new Promise<Reponse>((r) => (liberer = r)));
    const envoi = b.client.envoyer({ type: 'delete', table: 't', id: 'p1' });
    b.client.deconnecter();
    await b.client.adopterConnexion('jet-ben', BEN, {});
    liberer(COUPE);
    expect(await envoi).toEqual({ ok: false, message: MESSAGES.sansSession });
    expect(b.stockee().map((m) => m.id)).toEqual(['p1']);
    expect(b.stockage.lireFile(BEN.id)).toEqual([]);
    expect(b.etat.file).toEqual([]);
  });

  it('l’ancienne file sans auteur reste à part jusqu’à ce que la personne qui se connecte la reprenne', async () => {
    const b = banc();
    b.local.setItem(CLE_FILE_ANONYME, JSON.stringify([suppression('vieux', 'p1')]));
    await connecte(b);
    await b.client.synchroniser();
    expect(b.envoyees).toEqual([]);
    expect(b.stockage.attentes()).toEqual([{ auteur: null, nombre: 1 }]);
    b.client.deconnecter();

    b.stockage.reclamer();
    b.reponses.push(COUPE);
    await b.client.adopterConnexion('jet-ben', BEN, {});
    await b.client.synchroniser();
    expect(b.envoyees.map((e) => [e.jeton, e.m.op_uuid])).toEqual([['jet-ben', 'vieux']]);
    expect(b.local.getItem(CLE_FILE_ANONYME)).toBeNull();
    expect(b.stockage.attentes()).toEqual([{ auteur: { id: 'c2', nom: 'Ben Loemba' }, nombre: 1 }]);
  });

  it('une file recopiée sous la clé d’un autre compte n’est pas la sienne', async () => {
    const b = banc();
    b.local.setItem('korval-wifi-offline-queue:c2', JSON.stringify({ auteur: AWA, file: [suppression('x', 'p1')] }));
    await b.client.adopterConnexion('jet-ben', BEN, {});
    await b.client.synchroniser();
    expect(b.envoyees).toEqual([]);
  });

  it('le conflit d’un compte ne se règle pas en forçant sa version sous le jeton d’un autre', async () => {
    const b = await connecte(banc());
    b.reponses.push(statut(409, { current: { id: 'n', version_enregistrement: 3 } }));
    await b.client.envoyer({ type: 'upsert', table: 't', record: { id: 'n' }, base_version: 1 });
    b.client.deconnecter();
    await b.client.adopterConnexion('jet-ben', BEN, {});
    const force: MutationCollaboration = { op_uuid: 'f', type: 'upsert', table: 't', record: { id: 'n' }, cree_le: '' };
    expect(await b.client.acces().envoyer(force, true)).toEqual({ ok: false, message: MESSAGES.conflitAutreCompte });
    // The conflict window shows it to its own account only: another account can neither send nor drop it.
    expect([COMPTE.id, BEN.id].map((compte) => b.conflits.filter((c) => estDuCompte(c, compte)).length)).toEqual([1, 0]);
    b.client.deconnecter();
    await b.client.adopterConnexion('jet', COMPTE, {});
    expect(await b.client.acces().envoyer(force, true)).toEqual({ ok: true });
    expect(b.envoyees.map((e) => [e.jeton, e.force])).toEqual([
      ['jet', false],
      ['jet', true],
    ]);
  });
});

describe('une file qui survit au navigateur tué', () => {
  // Chromium writes localStorage to disk seconds later: a killed browser comes back with localStorage as it was
  // before the last writes. The durable copy is what the page said was kept.
  const copier = (m: Memoire) => {
    const c = new Memoire();
    for (let i = 0; i < m.length; i++) c.setItem(m.key(i)!, m.getItem(m.key(i)!)!);
    return c;
  };
  const m = (op: string): MutationCollaboration => ({ op_uuid: op, type: 'delete', table: 't', id: op, cree_le: '' });

  it.each([
    ['une file écrite hors ligne revient', [m('a')], [m('a'), m('b')]],
    ['une file vidée ne revient pas', [m('a')], []],
  ])('%s', async (_, avant, apres) => {
    const fabrique = new IDBFactory();
    const local = new Memoire();
    const premier = stockageNavigateur(
      () => local,
      () => new Memoire(),
      miroirIndexedDB(() => fabrique),
    );
    await premier.preparer();
    await premier.ecrireFile(AWA, avant);
    const surDisque = copier(local);
    await premier.ecrireFile(AWA, apres);
    // Killed: localStorage is back to what it held before the last write; the page starts again.
    const relance = stockageNavigateur(
      () => surDisque,
      () => new Memoire(),
      miroirIndexedDB(() => fabrique),
    );
    await relance.preparer();
    expect(relance.lireFile(AWA.id)).toEqual(apres);
  });

  it('la file d’un navigateur d’avant la copie durable est reprise et protégée dès le premier démarrage', async () => {
    const fabrique = new IDBFactory();
    const ancien = new Memoire();
    ancien.setItem(`korval-wifi-offline-queue:${AWA.id}`, JSON.stringify({ auteur: AWA, file: [m('x')] }));
    ancien.setItem('autre-cle', 'garde');
    const s = stockageNavigateur(
      () => ancien,
      () => new Memoire(),
      miroirIndexedDB(() => fabrique),
    );
    await s.preparer();
    const vide = new Memoire();
    vide.setItem('autre-cle', 'garde');
    const relance = stockageNavigateur(
      () => vide,
      () => new Memoire(),
      miroirIndexedDB(() => fabrique),
    );
    await relance.preparer();
    expect(relance.lireFile(AWA.id)).toEqual([m('x')]);
    expect(vide.getItem('autre-cle')).toBe('garde');
  });
});
