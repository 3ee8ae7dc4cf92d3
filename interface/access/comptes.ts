// Which account the principal starts with, and the small typed view of an account row the shell needs.
import { lireComptes } from '../data/store/base';
export interface CompteVue {
  id: string;
  identifiant: string;
  nom_complet?: string;
  role?: unknown;
  actif?: unknown;
  [autre: string]: unknown;
}

export const CLE_SESSION = 'korval-session-uid';
/** The last account that signed in on this device: the PIN screen starts on it after a lock or a restart. */
export const CLE_DERNIER_COMPTE = 'korval-dernier-compte';
export const RAISON_PIN = 'Saisissez votre code PIN à 6 chiffres pour accéder à vos données locales.';
export const RAISON_VERROU_MANUEL = 'Session verrouillée manuellement.';

export function estCompte(v: unknown): v is CompteVue {
  return !!v && typeof v === 'object' && typeof (v as CompteVue).id === 'string' && (v as CompteVue).id !== '';
}

export interface ChoixCompte {
  compte: CompteVue | null;
  verrouille: boolean;
  raison: string;
}

/** A session naming a missing or revoked account is treated as no session: lock on the first account. */
export function choisirCompteDemarrage(comptes: readonly CompteVue[], uidSession: string | null): ChoixCompte {
  if (comptes.length === 0) return { compte: null, verrouille: false, raison: '' };
  const signe = uidSession ? comptes.find((c) => c.id === uidSession && c.actif !== false) : undefined;
  if (signe) return { compte: signe, verrouille: false, raison: '' };
  return { compte: comptes[0], verrouille: true, raison: RAISON_PIN };
}

/** Full name for display, falling back to the sign-in identifier. */
export function nomDuCompte(c: CompteVue | null): string {
  if (!c) return '';
  return typeof c.nom_complet === 'string' && c.nom_complet.trim() !== '' ? c.nom_complet : (c.identifiant ?? '');
}

function stockageSession(): Storage | null {
  try {
    return typeof sessionStorage === 'undefined' ? null : sessionStorage;
  } catch {
    return null;
  }
}

export function lireSessionUid(): string | null {
  try {
    return stockageSession()?.getItem(CLE_SESSION) ?? null;
  } catch {
    return null;
  }
}

export function ecrireSessionUid(uid: string | null): void {
  try {
    const s = stockageSession();
    if (!s) return;
    if (uid) s.setItem(CLE_SESSION, uid);
    else s.removeItem(CLE_SESSION);
  } catch {
    /* an unavailable session storage only means the next reload asks for the PIN */
  }
  // A lock clears the session but keeps who held it.
  if (uid) ecrireDernierCompte(uid);
}

function ecrireDernierCompte(uid: string): void {
  try {
    localStorage.setItem(CLE_DERNIER_COMPTE, uid);
  } catch {
    /* without local storage the PIN screen starts on the first account */
  }
}

export function lireDernierCompte(): string | null {
  try {
    return typeof localStorage === 'undefined' ? null : localStorage.getItem(CLE_DERNIER_COMPTE);
  } catch {
    return null;
  }
}

export async function lireComptesVue(): Promise<CompteVue[]> {
  return (await lireComptes()).filter(estCompte);
}
