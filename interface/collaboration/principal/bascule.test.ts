import { describe, expect, it, vi } from 'vitest';
import type { ResultatEtatCollaboration } from '../../host/collaboration';
import { COLLABORATION_INITIALE } from '../etat';
import { basculerCollaboration, revoquerAppareil, type DependancesBascule } from './bascule';

const ETAT_ACTIF: ResultatEtatCollaboration = {
  ok: true,
  message: '',
  actif: true,
  ip: '192.168.1.20',
  port: 47821,
  url_base: 'http://192.168.1.20:47821/',
  sessions: [],
  revision: 3,
  revision_publiee: 2,
};

const retenir = vi.fn();

function dependances(p: Partial<DependancesBascule> = {}) {
  const journaliser = vi.fn(async () => undefined);
  const demarrer = vi.fn(async () => ETAT_ACTIF);
  const arreter = vi.fn(async () => ({ ok: true, message: '' }));
  const d: DependancesBascule = {
    natif: true,
    etat: COLLABORATION_INITIALE,
    utilisateur: 'Patron',
    codeCourant: '004217',
    construireSnapshot: async () => ({ json: '{"tables":{}}', retenir }),
    demarrer,
    arreter,
    journaliser,
    ...p,
  };
  return { d, journaliser, demarrer, arreter };
}

describe('bascule du serveur', () => {
  it('hors application installée, explique et ne fait rien', async () => {
    const { d, demarrer, journaliser } = dependances({ natif: false });
    expect(await basculerCollaboration(d)).toEqual({
      message:
        "Le serveur Wi-Fi local intégré s'exécute nativement sur l'application Windows (.exe) et Android (.apk). En aperçu navigateur, utilisez les paquets de synchronisation (.json) ou lancez l'application installée.",
    });
    expect(demarrer).not.toHaveBeenCalled();
    expect(journaliser).not.toHaveBeenCalled();
  });

  it('démarre sur 47820, adopte l’état, réécrit le lien affiché et journalise', async () => {
    const { d, demarrer, journaliser } = dependances();
    retenir.mockClear();
    const issue = await basculerCollaboration(d);
    expect(demarrer).toHaveBeenCalledWith('{"tables":{}}', 47820);
    expect(retenir).toHaveBeenCalledWith(2); // the start's publication, not the revision a reloaded queue moved on
    expect(issue).toEqual({
      message:
        "Partage Wi-Fi local actif sur http://192.168.1.20:47821/. Vos collaborateurs peuvent scanner le QR Code ou ouvrir le lien d'invitation.",
      etat: { actif: true, ip: '192.168.1.20', port: 47821, url_base: 'http://192.168.1.20:47821/', sessions: [], revision: 3 },
      lienCourant: 'http://192.168.1.20:47821/rejoindre-equipe?invite=004217',
    });
    expect(journaliser).toHaveBeenCalledWith('Patron', 'DEMARRAGE_WIFI_LOCAL', 'http://192.168.1.20:47821/', 'actif');
    expect((await basculerCollaboration({ ...d, codeCourant: null })).lienCourant).toBeUndefined();
  });

  it('un refus de l’hôte laisse l’état tel quel, sans journal', async () => {
    const { d, journaliser } = dependances({
      demarrer: async () => ({ ...ETAT_ACTIF, ok: false, actif: false, erreur: "Impossible d'ouvrir le port Wi-Fi local : refusé" }),
    });
    retenir.mockClear();
    expect(await basculerCollaboration(d)).toEqual({
      message: "Impossible de basculer le serveur Wi-Fi local : Impossible d'ouvrir le port Wi-Fi local : refusé",
    });
    expect(retenir).not.toHaveBeenCalled();
    const lecture = await basculerCollaboration({ ...d, construireSnapshot: async () => Promise.reject(new Error('base illisible')) });
    expect(lecture).toEqual({ message: 'Impossible de basculer le serveur Wi-Fi local : base illisible' });
    expect(journaliser).not.toHaveBeenCalled();
  });

  it('arrête, revient à l’état neutre et journalise', async () => {
    const { d, arreter, journaliser } = dependances({ etat: { ...COLLABORATION_INITIALE, actif: true, sessions: [{ token: 't' }] } });
    expect(await basculerCollaboration(d)).toEqual({
      message: 'Partage Wi-Fi local arrêté. Aucun appareil secondaire ne peut plus se connecter.',
      etat: COLLABORATION_INITIALE,
    });
    expect(arreter).toHaveBeenCalledTimes(1);
    expect(journaliser).toHaveBeenCalledWith('Patron', 'ARRET_WIFI_LOCAL', 'serveur_lan', 'arrete');
  });
});

describe('révocation d’un appareil', () => {
  it('révoque le jeton, journalise le libellé et les 10 premiers caractères du jeton', async () => {
    const revoquer = vi.fn(async () => ({ ok: true, message: '' }));
    const journaliser = vi.fn(async () => undefined);
    const session = { token: 'abcdef0123456789', identifiant: 'awa', device_label: 'Tablette salle' };
    expect(await revoquerAppareil({ utilisateur: 'Patron', revoquer, journaliser }, session)).toEqual({
      ok: true,
      message: 'Appareil « awa (Tablette salle) » déconnecté et révoqué immédiatement.',
    });
    expect(revoquer).toHaveBeenCalledWith('abcdef0123456789');
    expect(journaliser).toHaveBeenCalledWith('Patron', 'REVOCATION_APPAREIL_WIFI', 'awa (Tablette salle)', 'abcdef0123');
  });
});
