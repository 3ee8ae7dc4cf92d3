// The desktop host's bridge, installed by the page's own script before the interface starts (no inline script may
// run in the page). The window puts the token in a meta element of its page. The headless port never serves it:
// the person opens the address the host wrote to a file only their account can read, with the token in its query;
// the page keeps the token for this tab (a reload, another screen) and takes it out of the address bar.
import type { PontHote } from './detection';

export const NOM_META = 'korval-host-bridge';
export const PARAMETRE_JETON = 'pont';
export const CLE_ONGLET = 'korval-pont';
const FORME_JETON = /^[0-9a-f]{64}$/;
// The headless host answers calls under these names only; under any other the page is a plain browser's.
const HOTES_LOCAUX = new Set(['127.0.0.1', 'localhost']);

export interface SourcesJeton {
  /** The meta element's content, null without one. */
  meta: string | null;
  hote: string;
  /** location.search */
  recherche: string;
  /** What this tab kept, null when nothing. */
  garde: string | null;
}

export interface JetonTrouve {
  jeton: string | null;
  /** To keep for this tab. */
  garder: boolean;
  /** The query without the token when the address carried one, else null (the address stays as it is). */
  rechercheSansJeton: string | null;
}

export function trouverJeton({ meta, hote, recherche, garde }: SourcesJeton): JetonTrouve {
  if (meta !== null) return { jeton: FORME_JETON.test(meta) ? meta : null, garder: false, rechercheSansJeton: null };
  if (!HOTES_LOCAUX.has(hote)) return { jeton: null, garder: false, rechercheSansJeton: null };
  const parametres = new URLSearchParams(recherche);
  const donne = parametres.get(PARAMETRE_JETON);
  const gardeValide = garde !== null && FORME_JETON.test(garde) ? garde : null;
  if (donne === null) return { jeton: gardeValide, garder: false, rechercheSansJeton: null };
  parametres.delete(PARAMETRE_JETON);
  const reste = parametres.toString();
  const rechercheSansJeton = reste === '' ? '' : `?${reste}`;
  if (!FORME_JETON.test(donne)) return { jeton: gardeValide, garder: false, rechercheSansJeton };
  return { jeton: donne, garder: true, rechercheSansJeton };
}

let jetonInstalle: string | null = null;

/**
 * The token of the bridge this page installed, for its own workers: a long backup hands its file to the host from
 * its thread, sparing the page the copy of tens of megabytes. Null when the page has no bridge of its own.
 */
export function jetonPont(): string | null {
  return jetonInstalle;
}

/** From this length on, a text argument travels as the body itself rather than escaped inside the JSON text. */
export const SEUIL_TEXTE_BRUT = 64 * 1024;

/**
 * The body of one call. A text argument of megabytes (a published snapshot, a file in Base64) would be escaped
 * into the JSON text here and unescaped again by the host, on this page's thread and for nothing: the largest such
 * argument goes after the first line instead, as it is, and that line's `texte` names it. JSON.stringify never
 * writes a raw line break, so the first one ends the envelope.
 */
export function corpsInvocation(commande: string, args: Record<string, unknown>): string {
  let brut: string | null = null;
  for (const [nom, valeur] of Object.entries(args)) {
    if (
      typeof valeur === 'string' &&
      valeur.length >= SEUIL_TEXTE_BRUT &&
      (brut === null || valeur.length > (args[brut] as string).length)
    ) {
      brut = nom;
    }
  }
  if (brut === null) return JSON.stringify({ commande, args });
  const { [brut]: texte, ...autres } = args;
  return `${JSON.stringify({ commande, args: autres, texte: brut })}\n${texte as string}`;
}

export function creerPont(fenetre: Window & typeof globalThis, jeton: string): PontHote {
  const invoke = async (commande: string, args: Record<string, unknown> = {}) => {
    const r = await fenetre.fetch('/__hote/invoke', {
      method: 'POST',
      headers: { 'Content-Type': 'application/json', 'X-Korval-Bridge': jeton },
      body: corpsInvocation(commande, args),
    });
    // Errors cross the bridge as plain texts, as the host words them.
    if (!r.ok) throw `Pont hôte indisponible (${r.status})`;
    const j = (await r.json()) as { ok: boolean; resultat?: unknown; erreur?: unknown };
    if (j.ok) return j.resultat;
    throw j.erreur;
  };
  return Object.freeze({ invoke });
}

function lireOnglet(fenetre: Window): string | null {
  try {
    return fenetre.sessionStorage.getItem(CLE_ONGLET);
  } catch {
    return null;
  }
}

function garderOnglet(fenetre: Window, jeton: string): void {
  try {
    fenetre.sessionStorage.setItem(CLE_ONGLET, jeton);
  } catch {
    // No storage for this tab: the bridge works until the next reload.
  }
}

/** Installs window.korvalHote and window.__korvalHote when the page was given a token; otherwise leaves the page as a
 * plain browser's. A bridge already there (a test's) stays. */
export function installerPont(fenetre: Window & typeof globalThis): void {
  const w = fenetre as unknown as { korvalHote?: unknown; __korvalHote?: unknown };
  if (w.korvalHote || w.__korvalHote) return;
  const meta = fenetre.document.querySelector(`meta[name="${NOM_META}"]`)?.getAttribute('content') ?? null;
  const { location } = fenetre;
  const trouve = trouverJeton({ meta, hote: location.hostname, recherche: location.search, garde: lireOnglet(fenetre) });
  if (trouve.rechercheSansJeton !== null) {
    fenetre.history.replaceState(fenetre.history.state, '', `${location.pathname}${trouve.rechercheSansJeton}${location.hash}`);
  }
  if (trouve.jeton === null) return;
  if (trouve.garder) garderOnglet(fenetre, trouve.jeton);
  const pont = creerPont(fenetre, trouve.jeton);
  jetonInstalle = trouve.jeton;
  w.korvalHote = pont;
  w.__korvalHote = pont;
}
