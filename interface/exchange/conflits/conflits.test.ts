import Dexie from 'dexie';
import { beforeEach, describe, expect, it } from 'vitest';
import type { EntreeJournal } from '../../data/modele/types';
import { MODULES } from '../../data/modules/index';
import { NOM_BASE, base, fermerBase, lireTable } from '../../data/store/base';
import { enregistrerFiche, supprimerFiches } from '../../data/store/fiches';
import { lireTombstones } from '../../data/store/tombstones';
import { entetesColonnes, ligneModule, lignesConflit, texteBadge, titreConflits } from './lignes';
import { resoudreConflit, type AccesCollaborateur, type MutationCollaboration } from './resolution';
import type { Conflit } from './types';

const M1 = MODULES[0];
const champ = M1.champs[0];

const conflit = (en_plus: Partial<Conflit> = {}): Conflit => ({
  table: M1.table,
  id: '0123456789abcdef-1111',
  local: {
    id: '0123456789abcdef-1111',
    op_uuid: 'op-l',
    version_enregistrement: 3,
    cree_le: 'c',
    modifie_le: 'l',
    est_exemple: false,
    est_formation: false,
    [champ.cle]: 'Mariage',
    inconnu: 7,
    vide: null,
  },
  distant: {
    id: '0123456789abcdef-1111',
    op_uuid: 'op-d',
    version_enregistrement: 3,
    cree_le: 'c',
    modifie_le: 'd',
    est_exemple: false,
    est_formation: false,
    [champ.cle]: 'Baptême',
    inconnu: 7,
    seulement_distant: { a: 1 },
  },
  source: 'paquet',
  ...en_plus,
});

describe('what the window shows', () => {
  it('title, module line, badge and column headings', () => {
    expect([3, 2, 1].map(titreConflits)).toEqual([
      'Conflit de synchronisation (3 restants)',
      'Conflit de synchronisation (2 restants)',
      'Conflit de synchronisation (1 restant)',
    ]);
    expect(ligneModule(conflit(), MODULES)).toBe(`Module : ${M1.nom} · Fiche 0123456789ab · `);
    expect(ligneModule(conflit({ table: 'autre_table' }), MODULES)).toBe('Module : autre_table · Fiche 0123456789ab · ');
    expect(texteBadge({ source: 'wifi' })).toBe('Conflit Wi-Fi (HTTP 409)');
    expect(texteBadge({ source: 'paquet' })).toBe('Conflit paquet local (.json)');
    const sansVersion = conflit();
    delete sansVersion.distant.version_enregistrement;
    expect(entetesColonnes(sansVersion)).toEqual(['Champ', 'Ma version locale (v3)', 'Version distante / Maître (v1)']);
  });

  it('rows: local members in order, then remote-only ones, envelope left out, differences marked', () => {
    expect(lignesConflit(conflit(), MODULES)).toEqual([
      { cle: champ.cle, libelle: champ.libelle, local: 'Mariage', distant: 'Baptême', differe: true },
      { cle: 'inconnu', libelle: 'inconnu', local: '7', distant: '7', differe: false },
      { cle: 'vide', libelle: 'vide', local: '—', distant: '—', differe: false },
      { cle: 'seulement_distant', libelle: 'seulement_distant', local: '—', distant: '{"a":1}', differe: true },
    ]);
  });
});

const journal = () => base().table<EntreeJournal>('journal').orderBy('horodatage').toArray();

describe('resolution on the principal', () => {
  beforeEach(async () => {
    fermerBase();
    await Dexie.delete(NOM_BASE);
  });

  it.each([
    ['local', 'CONFLIT_RESOLU_LOCAL', 'Mariage', 'version locale conservée'],
    ['distant', 'CONFLIT_RESOLU_DISTANT', 'Baptême', 'version distante appliquée'],
  ] as const)(
    '%s: the chosen side above both versions, new operation, journalled, tombstones untouched',
    async (choix, action, valeur, suite) => {
      const autre = await enregistrerFiche(M1.table, { client_nom: 'x' }, 'awa');
      await supprimerFiches(M1.table, [autre.id], 'awa');
      const tombes = await lireTombstones();
      const c = conflit();
      const r = await resoudreConflit(c, choix, { utilisateur: 'awa', estCollaborateur: false });
      expect(r).toEqual({ ok: true, message: `Conflit résolu sur 0123456789 (${suite}).` });
      const [stockee] = await lireTable<Record<string, unknown>>(M1.table);
      const choisie = choix === 'local' ? c.local : c.distant;
      expect(stockee).toEqual({ ...choisie, version_enregistrement: 4, op_uuid: expect.any(String), modifie_le: expect.any(String) });
      expect(stockee[champ.cle]).toBe(valeur);
      expect(stockee.op_uuid).not.toMatch(/^op-/);
      expect(stockee.modifie_le).not.toBe(choisie.modifie_le);
      expect((await journal()).at(-1)).toMatchObject({ utilisateur: 'awa', action, cible: `${M1.table}:${c.id}`, details: 'version=4' });
      expect(await lireTombstones()).toEqual(tombes);
    },
  );

  it('a failure leaves nothing stored and says why', async () => {
    const r = await resoudreConflit(conflit({ table: 'inconnue' }), 'local', { utilisateur: 'awa', estCollaborateur: false });
    expect(r).toEqual({ ok: false, message: 'Résolution impossible : Table inconnue : inconnue' });
    expect(await journal()).toEqual([]);
  });
});

describe('resolution in a collaborator browser', () => {
  const m = (op: string, type: 'upsert' | 'delete', table: string, id: string): MutationCollaboration =>
    type === 'upsert' ? { op_uuid: op, type, table, record: { id }, cree_le: 't' } : { op_uuid: op, type, table, id, cree_le: 't' };

  function acces(envoi: { ok: boolean; message?: string } = { ok: true }) {
    const c = conflit({ source: 'wifi' });
    let file = [
      m('1', 'upsert', c.table, c.id),
      m('2', 'delete', c.table, c.id),
      m('3', 'upsert', c.table, 'autre'),
      m('4', 'upsert', 'autre_table', c.id),
    ];
    const envoyes: [MutationCollaboration, boolean][] = [];
    let rechargements = 0;
    const a: AccesCollaborateur = {
      envoyer: async (mu, force) => {
        envoyes.push([mu, force]);
        return envoi;
      },
      lireFileHorsLigne: () => file,
      ecrireFileHorsLigne: (f) => void (file = f),
      rechargerInstantane: async () => void rechargements++,
    };
    return { c, a, envoyes, file: () => file.map((x) => x.op_uuid), rechargements: () => rechargements };
  }

  it('keeping the local side sends it again with force over the remote version, then cleans the queue and reloads', async () => {
    const t = acces();
    const r = await resoudreConflit(t.c, 'local', { utilisateur: 'bob', estCollaborateur: true, collaborateur: t.a });
    expect(r.ok).toBe(true);
    expect(t.envoyes).toEqual([
      [
        { op_uuid: expect.any(String), type: 'upsert', table: t.c.table, record: t.c.local, base_version: 3, cree_le: expect.any(String) },
        true,
      ],
    ]);
    expect(t.envoyes[0][0].op_uuid).not.toBe(t.c.local.op_uuid);
    expect(t.file()).toEqual(['2', '3', '4']);
    expect(t.rechargements()).toBe(1);
  });

  it('taking the remote side sends nothing; a refused send leaves everything for another try', async () => {
    const t = acces();
    expect((await resoudreConflit(t.c, 'distant', { utilisateur: 'bob', estCollaborateur: true, collaborateur: t.a })).ok).toBe(true);
    expect(t.envoyes).toEqual([]);
    expect(t.file()).toEqual(['2', '3', '4']);

    const refus = acces({ ok: false, message: 'Action refusée pour votre rôle.' });
    expect(await resoudreConflit(refus.c, 'local', { utilisateur: 'bob', estCollaborateur: true, collaborateur: refus.a })).toEqual({
      ok: false,
      message: 'Action refusée pour votre rôle.',
    });
    expect(refus.file()).toEqual(['1', '2', '3', '4']);
    expect(refus.rechargements()).toBe(0);
    expect(await resoudreConflit(refus.c, 'local', { utilisateur: 'bob', estCollaborateur: true })).toEqual({
      ok: false,
      message: 'Session Wi-Fi non active.',
    });
  });
});
