// The collaborator's requests to the principal's server (the page's own origin) and how each answer is read.
// Only the statuses that carry a meaning of their own (401, 403, 409) survive a body that is not JSON; any other
// such body is taken as no answer at all, as a captive portal or a half-dead proxy would give.
import type { MutationCollaboration } from '../../exchange/conflits/resolution';

export type Corps = Record<string, unknown>;
export type Reponse = { reseau: true } | { reseau: false; statut: number; corps: Corps };

export type Chercher = (chemin: string, init: RequestInit) => Promise<Response>;

const STATUTS_SANS_JSON = new Set([401, 403, 409]);

/** Reads one answer by the rule above; never throws. */
export async function lireReponse(r: Pick<Response, 'status' | 'text'>): Promise<Reponse> {
  let texte: string;
  try {
    texte = await r.text();
  } catch {
    return { reseau: true };
  }
  let v: unknown;
  try {
    v = JSON.parse(texte);
  } catch {
    return STATUTS_SANS_JSON.has(r.status) ? { reseau: false, statut: r.status, corps: {} } : { reseau: true };
  }
  const corps = v && typeof v === 'object' && !Array.isArray(v) ? (v as Corps) : {};
  return { reseau: false, statut: r.status, corps };
}

export function erreurDe(corps: Corps): string | undefined {
  return typeof corps.erreur === 'string' && corps.erreur !== '' ? corps.erreur : undefined;
}

export type IssueEnvoi =
  | { type: 'revoque'; erreur?: string }
  | { type: 'refuse'; message: string }
  | { type: 'conflit'; current: unknown; revision: unknown; message: string }
  | { type: 'hors-ligne' }
  /** The principal could not store it for now (its disk is full or failing): kept and sent again later. */
  | { type: 'plus-tard'; message: string }
  | { type: 'accepte'; corps: Corps };

/** The status the principal answers when it cannot store a change for now. */
export const STATUT_PLUS_TARD = 503;
const MESSAGE_PLUS_TARD = "L'appareil maître ne peut pas enregistrer pour l'instant : la modification sera renvoyée automatiquement.";

export function lireIssueEnvoi(r: Reponse): IssueEnvoi {
  if (r.reseau) return { type: 'hors-ligne' };
  const erreur = erreurDe(r.corps);
  if (r.statut === 401) return { type: 'revoque', erreur };
  if (r.statut === 403) return { type: 'refuse', message: erreur ?? 'Action refusée pour votre rôle.' };
  if (r.statut === 409) {
    return { type: 'conflit', current: r.corps.current, revision: r.corps.revision, message: erreur ?? 'Conflit de version.' };
  }
  if (r.statut === STATUT_PLUS_TARD) return { type: 'plus-tard', message: erreur ?? MESSAGE_PLUS_TARD };
  if (r.corps.ok === true) return { type: 'accepte', corps: r.corps };
  return { type: 'refuse', message: erreur ?? "Action refusée par l'appareil maître." };
}

export type IssueInstantane = { type: 'revoque'; erreur?: string } | { type: 'hors-ligne' } | { type: 'reponse'; corps: Corps };

export function lireIssueInstantane(r: Reponse): IssueInstantane {
  if (r.reseau) return { type: 'hors-ligne' };
  if (r.statut === 401 || r.statut === 403) return { type: 'revoque', erreur: erreurDe(r.corps) };
  return { type: 'reponse', corps: r.corps };
}

const JSON_ENTETES = { Accept: 'application/json', 'Content-Type': 'application/json' };

export interface Reseau {
  rejoindre(code: string, etiquette: string): Promise<Reponse>;
  sel(identifiant: string): Promise<Reponse>;
  connexion(corps: Corps): Promise<Reponse>;
  instantane(jeton: string): Promise<Reponse>;
  envoyer(jeton: string, m: MutationCollaboration, force: boolean): Promise<Reponse>;
  deconnexion(jeton: string): Promise<void>;
}

/**
 * How long one change may stay out before the page keeps it in its queue instead. On a bad Wi-Fi a request can sit
 * behind TCP's growing retransmission delays for minutes, holding the person's save; kept queued, it is sent again
 * by the periodic step, and should the first copy still arrive, the server knows its operation id and applies it once.
 */
export const DELAI_ENVOI_MS = 20_000;

export function reseauHttp(chercher: Chercher = (c, i) => fetch(c, i), delaiEnvoiMs = DELAI_ENVOI_MS): Reseau {
  const demander = async (chemin: string, init: RequestInit): Promise<Reponse> => {
    try {
      return await lireReponse(await chercher(chemin, init));
    } catch {
      return { reseau: true };
    }
  };
  const porteur = (jeton: string) => ({ Authorization: `Bearer ${jeton}` });
  return {
    rejoindre: (code, etiquette) =>
      demander('/api/wifi/rejoindre', {
        method: 'POST',
        headers: JSON_ENTETES,
        body: JSON.stringify({ code: code.trim(), device_label: etiquette }),
      }),
    sel: (identifiant) =>
      demander(`/api/wifi/salt?identifiant=${encodeURIComponent(identifiant.trim().toLowerCase())}`, {
        headers: { Accept: 'application/json' },
        cache: 'no-store',
      }),
    connexion: (corps) => demander('/api/wifi/login', { method: 'POST', headers: JSON_ENTETES, body: JSON.stringify(corps) }),
    instantane: (jeton) =>
      demander('/api/wifi/snapshot', { headers: { Accept: 'application/json', ...porteur(jeton) }, cache: 'no-store' }),
    envoyer: (jeton, m, force) =>
      demander('/api/wifi/mutate', {
        method: 'POST',
        headers: { ...JSON_ENTETES, ...porteur(jeton) },
        body: JSON.stringify({ ...m, force }),
        signal: AbortSignal.timeout(delaiEnvoiMs),
      }),
    async deconnexion(jeton) {
      try {
        await chercher('/api/wifi/logout', { method: 'POST', headers: { ...JSON_ENTETES, ...porteur(jeton) }, body: '{}' });
      } catch {
        /* leaving the team never waits on the network */
      }
    },
  };
}
