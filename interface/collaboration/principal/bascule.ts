// The collaboration panel's two actions: switching the local server on or off, and revoking one connected device. Each
// answers the sentence for the team screen's message line and what the collaboration state becomes.
import {
  PORT_COLLABORATION_DEFAUT,
  type ResultatEtatCollaboration,
  type ResultatSimple,
  type SessionCollaboration,
} from '../../host/collaboration';
import { COLLABORATION_INITIALE, type EtatCollaboration } from '../etat';
import { lienInvitation } from '../../access/equipe/invitations';

export const MESSAGE_HORS_HOTE =
  "Le serveur Wi-Fi local intégré s'exécute nativement sur l'application Windows (.exe) et Android (.apk). En aperçu navigateur, utilisez les paquets de synchronisation (.json) ou lancez l'application installée.";
export const MESSAGE_ARRET = 'Partage Wi-Fi local arrêté. Aucun appareil secondaire ne peut plus se connecter.';
export const messageDemarrage = (urlBase: string) =>
  `Partage Wi-Fi local actif sur ${urlBase}. Vos collaborateurs peuvent scanner le QR Code ou ouvrir le lien d'invitation.`;
export const messageEchecBascule = (erreur: string) => `Impossible de basculer le serveur Wi-Fi local : ${erreur}`;

export interface DependancesBascule {
  natif: boolean;
  etat: EtatCollaboration;
  /** The journal's acting user. */
  utilisateur: string;
  /** Code of the invitation on screen, whose link follows the server's address. */
  codeCourant: string | null;
  /** A complete snapshot; `retenir` once the server started with it, with the revision it was accepted under. */
  construireSnapshot(): Promise<{ json: string; retenir(revision: number): void }>;
  demarrer(snapshotJson: string, port: number): Promise<ResultatEtatCollaboration>;
  arreter(): Promise<ResultatSimple>;
  journaliser(utilisateur: string, action: string, cible: string, details: string): Promise<unknown>;
}

export interface IssueBascule {
  message: string;
  /** Absent when the state stays as it was. */
  etat?: EtatCollaboration;
  /** The displayed invitation's new join link. */
  lienCourant?: string;
}

const texteErreur = (e: unknown) => (e instanceof Error ? e.message : String(e));

export async function basculerCollaboration(d: DependancesBascule): Promise<IssueBascule> {
  if (!d.natif) return { message: MESSAGE_HORS_HOTE };
  if (d.etat.actif) {
    const r = await d.arreter();
    if (!r.ok) return { message: messageEchecBascule(r.erreur ?? r.message) };
    await d.journaliser(d.utilisateur, 'ARRET_WIFI_LOCAL', 'serveur_lan', 'arrete').catch(() => undefined);
    return { message: MESSAGE_ARRET, etat: { ...COLLABORATION_INITIALE } };
  }
  let snapshot: { json: string; retenir(revision: number): void };
  try {
    snapshot = await d.construireSnapshot();
  } catch (e) {
    return { message: messageEchecBascule(texteErreur(e)) };
  }
  const r = await d.demarrer(snapshot.json, PORT_COLLABORATION_DEFAUT);
  if (!r.ok) return { message: messageEchecBascule(r.erreur ?? r.message) };
  // Without it (nothing published), the first cycle publishes everything again.
  if (r.revision_publiee !== undefined) snapshot.retenir(r.revision_publiee);
  const etat: EtatCollaboration = {
    actif: r.actif,
    ip: r.ip,
    port: r.port,
    url_base: r.url_base,
    sessions: r.sessions,
    revision: r.revision,
    ...(r.port_precedent !== undefined ? { port_precedent: r.port_precedent } : {}),
    ...(r.panne_disque !== undefined ? { panne_disque: r.panne_disque } : {}),
  };
  const issue: IssueBascule = { message: messageDemarrage(r.url_base), etat };
  if (d.codeCourant !== null && r.url_base !== '') issue.lienCourant = lienInvitation(r.url_base, d.codeCourant);
  await d.journaliser(d.utilisateur, 'DEMARRAGE_WIFI_LOCAL', r.url_base, 'actif').catch(() => undefined);
  return issue;
}

/** "{identifiant} ({device_label})", as the devices table and the journal name a session. */
export function libelleAppareil(s: SessionCollaboration): string {
  return `${String(s.identifiant ?? '')} (${String(s.device_label ?? '')})`;
}

export interface DependancesRevocation {
  utilisateur: string;
  revoquer(token: string): Promise<ResultatSimple>;
  journaliser(utilisateur: string, action: string, cible: string, details: string): Promise<unknown>;
}

/** Revokes one device's session; on success the caller drops that session from its state. */
export async function revoquerAppareil(d: DependancesRevocation, session: SessionCollaboration): Promise<{ ok: boolean; message: string }> {
  const token = typeof session.token === 'string' ? session.token : '';
  const libelle = libelleAppareil(session);
  const r = await d.revoquer(token);
  if (!r.ok) return { ok: false, message: r.message };
  await d.journaliser(d.utilisateur, 'REVOCATION_APPAREIL_WIFI', libelle, token.slice(0, 10)).catch(() => undefined);
  return { ok: true, message: `Appareil « ${libelle} » déconnecté et révoqué immédiatement.` };
}
