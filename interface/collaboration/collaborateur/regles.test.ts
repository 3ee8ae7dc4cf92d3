import { describe, expect, it } from 'vitest';
import type { MutationCollaboration } from '../../exchange/conflits/resolution';
import { lireReponse, lireIssueEnvoi, reseauHttp, type Chercher } from './reseau';
import { ajouterAFile, etiquetteAppareil, lireFile, superposerFile, tablesDepuisInstantane } from './regles';

const up = (op: string, id: string, extra: Record<string, unknown> = {}): MutationCollaboration => ({
  op_uuid: op,
  type: 'upsert',
  table: 't',
  record: { id, ...extra },
  cree_le: '2026-01-01T00:00:00.000Z',
});
const del = (op: string, id: string): MutationCollaboration => ({ op_uuid: op, type: 'delete', table: 't', id, cree_le: '' });

describe('étiquette de l’appareil', () => {
  it.each([
    ['Mozilla/5.0 (Linux; Android 13; SM-A515F) Mobile', 'Téléphone / Tablette Android'],
    ['Mozilla/5.0 (iPhone; CPU iPhone OS 17_0 like Mac OS X)', 'iPhone / iPad'],
    ['Mozilla/5.0 (Windows NT 10.0; Win64; x64)', 'Ordinateur Windows'],
    ['Mozilla/5.0 (Macintosh; Intel Mac OS X 14_0)', 'Ordinateur Mac'],
    ['Mozilla/5.0 (X11; Linux x86_64)', 'Navigateur collaborateur'],
  ])('%s', (agent, attendu) => expect(etiquetteAppareil(agent)).toBe(attendu));
});

describe('file hors ligne', () => {
  it('se relit vide quand elle est absente, illisible ou pas une liste, et écarte les entrées inutilisables', () => {
    for (const brut of [null, '{', '{"a":1}', '42']) expect(lireFile(brut)).toEqual([]);
    expect(lireFile(JSON.stringify([up('a', '1'), null, { type: 'upsert' }, del('b', '2')]))).toEqual([up('a', '1'), del('b', '2')]);
  });

  it('remet une opération déjà en file à la fin, sans doublon', () => {
    expect(ajouterAFile([up('a', '1'), up('b', '2')], up('a', '1', { v: 2 })).map((m) => m.op_uuid)).toEqual(['b', 'a']);
  });

  it('se superpose à la copie dans l’ordre : remplacement par id, insertion en tête, suppression', () => {
    const tables = {
      t: [
        { id: '1', v: 0 },
        { id: '2', v: 0 },
      ],
    };
    const r = superposerFile(tables, [up('a', '1', { v: 1 }), up('b', '3'), del('c', '2'), up('d', '2', { v: 9 })]);
    expect(r.t).toEqual([{ id: '2', v: 9 }, { id: '3' }, { id: '1', v: 1 }]);
    expect(tables.t).toHaveLength(2);
  });

  it('une copie mal formée donne des tables vides par module, sans lignes qui ne sont pas des fiches', () => {
    const modules = [{ table: 't' }, { table: 'u' }];
    expect(tablesDepuisInstantane(modules, 'x')).toEqual({ t: [], u: [] });
    expect(tablesDepuisInstantane(modules, { t: [{ id: '1' }, null, 3], u: 'non', autre: [{}] })).toEqual({ t: [{ id: '1' }], u: [] });
  });
});

describe('lecture des réponses', () => {
  const rep = (status: number, corps: string) => ({ status, text: async () => corps });
  it('un corps non JSON ne compte comme vide que pour 401, 403 et 409 ; sinon c’est une absence de réponse', async () => {
    expect(await lireReponse(rep(401, '<html>'))).toEqual({ reseau: false, statut: 401, corps: {} });
    expect(await lireReponse(rep(409, ''))).toEqual({ reseau: false, statut: 409, corps: {} });
    expect(await lireReponse(rep(200, '<html>portail</html>'))).toEqual({ reseau: true });
    expect(await lireReponse(rep(502, 'Bad gateway'))).toEqual({ reseau: true });
  });

  it('un changement resté sans réponse au-delà du délai compte comme une absence de réponse, et la requête est abandonnée', async () => {
    let abandonnee = false;
    const jamais: Chercher = (_chemin, init) =>
      new Promise((_ok, ko) =>
        init.signal?.addEventListener('abort', () => {
          abandonnee = true;
          ko(init.signal?.reason);
        }),
      );
    const mutation = up('op-1', '1');
    expect(await reseauHttp(jamais, 20).envoyer('jeton', mutation, false)).toEqual({ reseau: true });
    expect(abandonnee).toBe(true);
  });

  it.each([
    [{ reseau: true } as const, { type: 'hors-ligne' }],
    [{ reseau: false, statut: 401, corps: {} } as const, { type: 'revoque', erreur: undefined }],
    [{ reseau: false, statut: 403, corps: {} } as const, { type: 'refuse', message: 'Action refusée pour votre rôle.' }],
    [
      { reseau: false, statut: 409, corps: { current: { id: 'x' } } } as const,
      { type: 'conflit', current: { id: 'x' }, revision: undefined, message: 'Conflit de version.' },
    ],
    [
      { reseau: false, statut: 400, corps: { erreur: 'Enregistrement manquant.' } } as const,
      { type: 'refuse', message: 'Enregistrement manquant.' },
    ],
    [{ reseau: false, statut: 200, corps: { ok: false } } as const, { type: 'refuse', message: "Action refusée par l'appareil maître." }],
  ])('envoi %#', (r, attendu) => expect(lireIssueEnvoi(r)).toEqual(attendu));
});
