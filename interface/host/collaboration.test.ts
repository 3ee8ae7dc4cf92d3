import { afterEach, describe, expect, it, vi } from 'vitest';
import {
  arreterServeurCollaboration,
  demarrerServeurCollaboration,
  etatServeurCollaboration,
  majSnapshotCollaboration,
  revoquerSessionCollaboration,
  tirerMutationsCollaboration,
} from './collaboration';
import { installerNavigateur, rejet } from './fauxNavigateur';

afterEach(() => vi.unstubAllGlobals());

const NEUTRE = { actif: false, ip: '127.0.0.1', port: 47820, url_base: '', sessions: [], revision: 0 };
const ETAT_ACTIF = {
  actif: true,
  ip: '192.168.1.20',
  port: 47820,
  url_base: 'http://192.168.1.20:47820',
  sessions: [{ token: 't' }],
  revision: 4,
};

describe('sans hôte : résultats neutres, jamais d’échec', () => {
  it('les six appels', async () => {
    installerNavigateur('aucun');
    expect(await etatServeurCollaboration()).toMatchObject({ ok: true, ...NEUTRE });
    expect(await demarrerServeurCollaboration('{}')).toMatchObject({ ok: true, ...NEUTRE, url_base: 'http://192.168.1.20:47820' });
    expect(await arreterServeurCollaboration()).toMatchObject({ ok: true });
    expect(await majSnapshotCollaboration('{}')).toMatchObject({ ok: false, revision: 0 });
    expect(await tirerMutationsCollaboration()).toMatchObject({ ok: true, mutations: [], sessions: [], revision: 0 });
    expect(await revoquerSessionCollaboration('t')).toMatchObject({ ok: true });
  });
});

describe('hôte de bureau', () => {
  it('les textes JSON sont lus, les arguments sont ceux des commandes', async () => {
    const nav = installerNavigateur('bureau', {
      bureau: (commande) =>
        ({
          demarrer_serveur_wifi: JSON.stringify(ETAT_ACTIF),
          etat_serveur_wifi: JSON.stringify(ETAT_ACTIF),
          maj_snapshot_wifi: '{"ok":true,"revision":5}',
          tirer_mutations_wifi: '{"mutations":[{"op_uuid":"u"}],"sessions":[],"revision":6,"comptes_maj":[{"id":"c"}]}',
        })[commande] ?? null,
    });
    expect(await demarrerServeurCollaboration('{"tables":{}}')).toMatchObject({ ok: true, ...ETAT_ACTIF });
    expect(await demarrerServeurCollaboration('{}', 48000)).toMatchObject({ ok: true });
    expect(await etatServeurCollaboration()).toMatchObject({ ok: true, ...ETAT_ACTIF });
    expect(await majSnapshotCollaboration('{}')).toMatchObject({ ok: true, revision: 5 });
    const tire = await tirerMutationsCollaboration();
    expect(tire).toMatchObject({ ok: true, mutations: [{ op_uuid: 'u' }], revision: 6, comptes_maj: [{ id: 'c' }] });
    expect('invitations_maj' in tire).toBe(false);
    expect(await arreterServeurCollaboration()).toMatchObject({ ok: true });
    expect(await revoquerSessionCollaboration('abc')).toMatchObject({ ok: true });
    expect(nav.appelsBureau).toEqual([
      { commande: 'demarrer_serveur_wifi', args: { port: 47820, snapshotJson: '{"tables":{}}' } },
      { commande: 'demarrer_serveur_wifi', args: { port: 48000, snapshotJson: '{}' } },
      { commande: 'etat_serveur_wifi', args: {} },
      { commande: 'maj_snapshot_wifi', args: { snapshotJson: '{}' } },
      { commande: 'tirer_mutations_wifi', args: {} },
      { commande: 'arreter_serveur_wifi', args: {} },
      { commande: 'revoquer_session_wifi', args: { token: 'abc' } },
    ]);
  });

  it("une erreur de l'hôte : état neutre et message, sans lever", async () => {
    installerNavigateur('bureau', { bureau: () => rejet('Port 47820 déjà utilisé') });
    const etat = await etatServeurCollaboration();
    expect(etat).toMatchObject({ ok: false, ...NEUTRE });
    expect(etat.message).toContain('Port 47820 déjà utilisé');
    const demarre = await demarrerServeurCollaboration('{}');
    expect(demarre).toMatchObject({ ok: false, ...NEUTRE });
    expect(demarre.message).toContain('Port 47820 déjà utilisé');
    expect(await majSnapshotCollaboration('{}')).toMatchObject({ ok: false, revision: 0 });
    expect(await tirerMutationsCollaboration()).toMatchObject({ ok: false, mutations: [], sessions: [], revision: 0 });
    expect(await arreterServeurCollaboration()).toMatchObject({ ok: false });
    expect(await revoquerSessionCollaboration('t')).toMatchObject({ ok: false });
  });

  it('un texte illisible ne casse rien', async () => {
    installerNavigateur('bureau', { bureau: () => 'pas du json' });
    expect(await etatServeurCollaboration()).toMatchObject({ ok: true, ...NEUTRE });
    expect(await majSnapshotCollaboration('{}')).toMatchObject({ ok: false, revision: 0 });
  });
});

describe('hôte mobile', () => {
  it('le JSON arrive dans le champ json', async () => {
    const nav = installerNavigateur('mobile', {
      mobile: {
        wifiServerStatus: () => ({ json: JSON.stringify(ETAT_ACTIF) }),
        startWifiServer: () => ({ json: JSON.stringify(ETAT_ACTIF) }),
      },
    });
    expect(await etatServeurCollaboration()).toMatchObject({ ok: true, ...ETAT_ACTIF });
    expect(await demarrerServeurCollaboration('{}')).toMatchObject({ ok: true, ...ETAT_ACTIF });
    expect(nav.appelsMobile[1]).toEqual({ operation: 'startWifiServer', args: { port: 47820, snapshotJson: '{}' } });
    // An operation the container lacks is a failure of that call, not an exception.
    expect(await tirerMutationsCollaboration()).toMatchObject({ ok: false, mutations: [] });
  });
});
