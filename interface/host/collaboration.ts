// The six calls that drive the principal's collaboration server. Outside a native host there is no server: each
// call answers a neutral result instead of failing, so the screens can show "not shared" without special cases.
// The host answers JSON texts (the mobile plug-in puts them in a field `json`); they are parsed here, once.
import { appelerHote, champ, estTexte, fenetreNavigateur, type ReponseHote } from './appel';

export const PORT_COLLABORATION_DEFAUT = 47820;
/** The local server's join page, where an invitation link leads a staff device. */
export const CHEMIN_REJOINDRE = '/rejoindre-equipe';

export type SessionCollaboration = Record<string, unknown>;

/** Why the server refuses the phones' changes for now: no room left on the disk, or writes that fail. */
export type PanneDisque = 'plein' | 'ecriture';

export const lirePanneDisque = (v: unknown): PanneDisque | undefined => (v === 'plein' || v === 'ecriture' ? v : undefined);

export interface EtatServeurCollaboration {
  actif: boolean;
  ip: string;
  port: number;
  url_base: string;
  sessions: SessionCollaboration[];
  revision: number;
  /** The revision the last publication this server accepted was answered with; absent when it holds none. */
  revision_publiee?: number;
  port_precedent?: number;
  panne_disque?: PanneDisque;
}

export interface ResultatSimple {
  ok: boolean;
  message: string;
  /** On a refusal by the host: its own error text, for callers that word the failure themselves. */
  erreur?: string;
}

export type ResultatEtatCollaboration = ResultatSimple & EtatServeurCollaboration;

/**
 * `maj_snapshot_wifi`: a full publication, or a partial one (with `base`: only what changed since the publication
 * the server last accepted; the README's bridge section has both forms). The `comptes` and `invitations` a
 * publication carries become the server's lists, whatever the server changed meanwhile; the server then lays its
 * own pending field changes (see `ResultatMutations`) over the entries still there (accounts: still active) until a
 * publication carries them.
 */
export interface ResultatSnapshot extends ResultatSimple {
  revision: number;
  /**
   * A partial publication (one with `base`) that does not start from the server's copy was refused as a whole: the
   * server holds nothing of ours (restarted) or another publication came in between. Send everything once.
   */
  publicationComplete?: boolean;
}

/**
 * `tirer_mutations_wifi`: the accepted changes, the open sessions, and the fields the server itself set in the
 * owner's lists, sent again at every pull until a publication carries them (null when none).
 *
 * The pull is in two steps, so that a power cut never loses a change the server accepted: a pull returns the whole
 * queue without forgetting it, with `jusqua`, the `op_uuid` of its last entry (null when the queue is empty). Once
 * the principal has stored those changes it passes that value as `confirme_jusqua` to its next pull, and the server
 * then drops the queue up to and including that entry (an unknown value drops nothing) before answering. A principal
 * that does not confirm gets the same changes again, so applying them must be idempotent by `op_uuid`.
 *
 * The server's own field changes:
 * - `comptes_maj`: `[{ id, sel_hex, pin_hash_hex, mot_de_passe_hash_hex, premier_acces }]`, a first access;
 * - `invitations_maj`: `[{ code, statut: 'consommee' }]`, a code used to sign in.
 * Never whole lists: `actif`, `role` and which invitations exist come from the owner alone.
 */
export interface ResultatMutations extends ResultatSimple {
  mutations: Record<string, unknown>[];
  /** The `op_uuid` of the last entry of `mutations`, to confirm at the next pull once they are stored. */
  jusqua?: string;
  sessions: SessionCollaboration[];
  revision: number;
  comptes_maj?: unknown;
  invitations_maj?: unknown;
  /** Present while the server refuses the phones' changes because its disk does not take them. */
  panne_disque?: PanneDisque;
}

export function etatNeutre(): EtatServeurCollaboration {
  return { actif: false, ip: '127.0.0.1', port: PORT_COLLABORATION_DEFAUT, url_base: '', sessions: [], revision: 0 };
}

const HORS_HOTE = "Serveur de collaboration indisponible hors de l'application installée.";

// The desktop answers a JSON text, the mobile plug-in an object carrying it in `json`; anything unreadable is {}.
function lireJson(reponse: ReponseHote & { ok: true }): Record<string, unknown> {
  const texte = reponse.hote === 'mobile' ? champ(reponse.valeur, 'json', estTexte) : reponse.valeur;
  let valeur: unknown = texte;
  if (typeof texte === 'string') {
    try {
      valeur = JSON.parse(texte);
    } catch {
      valeur = {};
    }
  }
  return valeur && typeof valeur === 'object' && !Array.isArray(valeur) ? (valeur as Record<string, unknown>) : {};
}

const liste = <T>(v: unknown): T[] => (Array.isArray(v) ? (v as T[]) : []);
const nombre = (v: unknown, defaut: number): number => (typeof v === 'number' && Number.isFinite(v) ? v : defaut);

function etatDepuis(json: Record<string, unknown>): EtatServeurCollaboration {
  const neutre = etatNeutre();
  return {
    actif: typeof json.actif === 'boolean' ? json.actif : neutre.actif,
    ip: typeof json.ip === 'string' ? json.ip : neutre.ip,
    port: nombre(json.port, neutre.port),
    url_base: typeof json.url_base === 'string' ? json.url_base : neutre.url_base,
    sessions: liste<SessionCollaboration>(json.sessions),
    revision: nombre(json.revision, neutre.revision),
    ...(typeof json.revision_publiee === 'number' && Number.isInteger(json.revision_publiee)
      ? { revision_publiee: json.revision_publiee }
      : {}),
    ...(typeof json.port_precedent === 'number' && Number.isInteger(json.port_precedent) ? { port_precedent: json.port_precedent } : {}),
    ...(lirePanneDisque(json.panne_disque) ? { panne_disque: lirePanneDisque(json.panne_disque) } : {}),
  };
}

function origineDeLaPage(): string {
  try {
    return fenetreNavigateur()?.location.origin ?? '';
  } catch {
    return '';
  }
}

export async function demarrerServeurCollaboration(
  snapshotJson: string,
  port = PORT_COLLABORATION_DEFAUT,
): Promise<ResultatEtatCollaboration> {
  const r = await appelerHote('demarrer_serveur_wifi', { port, snapshotJson }, 'startWifiServer');
  if (!r) return { ok: true, message: HORS_HOTE, ...etatNeutre(), url_base: origineDeLaPage() };
  if (!r.ok) {
    return { ok: false, message: `Démarrage du serveur de collaboration impossible : ${r.erreur}`, erreur: r.erreur, ...etatNeutre() };
  }
  const etat = etatDepuis(lireJson(r));
  return { ok: true, message: `Serveur de collaboration démarré : ${etat.url_base}`, ...etat };
}

export async function arreterServeurCollaboration(): Promise<ResultatSimple> {
  const r = await appelerHote('arreter_serveur_wifi', {}, 'stopWifiServer');
  if (r && !r.ok) return { ok: false, message: `Arrêt du serveur de collaboration impossible : ${r.erreur}`, erreur: r.erreur };
  return { ok: true, message: 'Serveur de collaboration arrêté.' };
}

export async function etatServeurCollaboration(): Promise<ResultatEtatCollaboration> {
  const r = await appelerHote('etat_serveur_wifi', {}, 'wifiServerStatus');
  if (!r) return { ok: true, message: HORS_HOTE, ...etatNeutre() };
  if (!r.ok) return { ok: false, message: `État du serveur de collaboration illisible : ${r.erreur}`, ...etatNeutre() };
  const etat = etatDepuis(lireJson(r));
  return { ok: true, message: etat.actif ? 'Serveur de collaboration actif.' : 'Serveur de collaboration arrêté.', ...etat };
}

export async function majSnapshotCollaboration(snapshotJson: string): Promise<ResultatSnapshot> {
  const r = await appelerHote('maj_snapshot_wifi', { snapshotJson }, 'updateWifiSnapshot');
  if (!r) return { ok: false, message: HORS_HOTE, revision: 0 };
  if (!r.ok) return { ok: false, message: `Publication des données impossible : ${r.erreur}`, revision: 0 };
  const json = lireJson(r);
  const ok = json.ok === true;
  const revision = nombre(json.revision, 0);
  const resultat: ResultatSnapshot = {
    ok,
    message: ok ? `Données publiées (révision ${revision}).` : 'Publication des données refusée.',
    revision,
  };
  if (!ok && json.publication_complete === true) resultat.publicationComplete = true;
  return resultat;
}

export async function tirerMutationsCollaboration(confirmeJusqua?: string): Promise<ResultatMutations> {
  const args = confirmeJusqua ? { confirme_jusqua: confirmeJusqua } : {};
  const r = await appelerHote('tirer_mutations_wifi', args, 'pullWifiMutations');
  const vide = { mutations: [], sessions: [], revision: 0 };
  if (!r) return { ok: true, message: HORS_HOTE, ...vide };
  if (!r.ok) return { ok: false, message: `Lecture des modifications impossible : ${r.erreur}`, ...vide };
  const json = lireJson(r);
  const resultat: ResultatMutations = {
    ok: true,
    message: '',
    mutations: liste<Record<string, unknown>>(json.mutations),
    sessions: liste<SessionCollaboration>(json.sessions),
    revision: nombre(json.revision, 0),
  };
  if (typeof json.jusqua === 'string' && json.jusqua !== '') resultat.jusqua = json.jusqua;
  if ('comptes_maj' in json) resultat.comptes_maj = json.comptes_maj;
  if ('invitations_maj' in json) resultat.invitations_maj = json.invitations_maj;
  const panne = lirePanneDisque(json.panne_disque);
  if (panne) resultat.panne_disque = panne;
  resultat.message = `Modifications reçues : ${resultat.mutations.length}.`;
  return resultat;
}

export async function revoquerSessionCollaboration(token: string): Promise<ResultatSimple> {
  const r = await appelerHote('revoquer_session_wifi', { token }, 'revokeWifiSession');
  if (r && !r.ok) return { ok: false, message: `Révocation de la session impossible : ${r.erreur}`, erreur: r.erreur };
  return { ok: true, message: 'Session révoquée.' };
}
