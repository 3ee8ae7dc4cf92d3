import { describe, expect, it, vi } from 'vitest';
import { detecterModeCollaborateur, type EnvironnementDetection, type ReponseInfo } from './detection';

const jsonPrincipal: ReponseInfo = {
  ok: true,
  typeContenu: 'application/json; charset=utf-8',
  json: async () => ({ mode_principal: true, app_nom: 'KORVAL Festivo Pro', app_version: '1.0.1', structure_nom: 'Chez Awa', revision: 3 }),
};
const html: ReponseInfo = { ok: true, typeContenu: 'text/html', json: async () => ({}) };
const nonTrouve: ReponseInfo = { ok: false, typeContenu: 'application/json', json: async () => ({}) };
const autreJson: ReponseInfo = { ok: true, typeContenu: 'application/json', json: async () => ({ mode_principal: false }) };

function env(adresse: string, sur: Partial<EnvironnementDetection>, reponse: ReponseInfo | 'panne'): EnvironnementDetection {
  return {
    adresse,
    marqueur: false,
    natif: false,
    demanderInfo: vi.fn(async () => {
      if (reponse === 'panne') throw new TypeError('Failed to fetch');
      return reponse;
    }),
    ...sur,
  };
}

describe('detecterModeCollaborateur', () => {
  it.each<[string, string, Partial<EnvironnementDetection>, ReponseInfo | 'panne', boolean, boolean]>([
    // [case, address, env, answer, collaborator, asked]
    ['native host, plain address', 'korval://localhost/index.html', { natif: true, marqueur: true }, jsonPrincipal, false, false],
    ['browser, no marker, no invitation', 'http://127.0.0.1:5173/', {}, jsonPrincipal, false, false],
    ['marker and principal answer', 'http://192.168.1.5:47820/', { marqueur: true }, jsonPrincipal, true, true],
    ['native host with an invitation code still asks', 'korval://localhost/?invite=123456', { natif: true }, jsonPrincipal, true, true],
    ['marker but HTML answer', 'http://192.168.1.5:47820/', { marqueur: true }, html, false, true],
    ['marker, JSON not from a principal', 'http://192.168.1.5:47820/', { marqueur: true }, autreJson, false, true],
    ['marker, error status, no invitation', 'http://192.168.1.5:47820/', { marqueur: true }, nonTrouve, false, true],
    ['join path, error status', 'http://192.168.1.5:47820/rejoindre-equipe', {}, nonTrouve, true, true],
    ['invitation, network failure', 'http://192.168.1.5:47820/?invite=654321', {}, 'panne', true, true],
    ['marker, network failure, no invitation', 'http://192.168.1.5:47820/', { marqueur: true }, 'panne', false, true],
  ])('%s', async (_nom, adresse, sur, reponse, collaborateur, demande) => {
    const e = env(adresse, sur, reponse);
    const info = await detecterModeCollaborateur(e);
    expect(info.estCollaborateur).toBe(collaborateur);
    expect((e.demanderInfo as ReturnType<typeof vi.fn>).mock.calls.length > 0).toBe(demande);
  });

  it('keeps the server facts and the trimmed invitation code', async () => {
    const info = await detecterModeCollaborateur(env('http://192.168.1.5:47820/rejoindre-equipe?invite=%20123456%20', {}, jsonPrincipal));
    expect(info).toEqual({
      estCollaborateur: true,
      codeInvitation: '123456',
      app_nom: 'KORVAL Festivo Pro',
      app_version: '1.0.1',
      structure_nom: 'Chez Awa',
      revision: 3,
    });
  });
});
