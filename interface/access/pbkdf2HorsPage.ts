// A script derivation on a thread of its own. A first access derives four independent secrets; each in its own
// worker, they run side by side on a phone's cores, and the page stays free to paint "Authentification
// sécurisée...". When no worker can start or one fails, the derivation runs on the page's thread instead: the
// bytes are the same either way.

export interface DemandeDerivation {
  secret: string;
  sel: Uint8Array;
  iterations: number;
}

export type ReponseDerivation = { ok: true; octets: Uint8Array } | { ok: false; message: string };

/** The part of a Worker this file uses, so tests can stand in for one. */
export interface TravailleurDerivation {
  onmessage: ((ev: MessageEvent<ReponseDerivation>) => void) | null;
  onerror: ((ev: ErrorEvent) => void) | null;
  onmessageerror: ((ev: MessageEvent) => void) | null;
  postMessage(d: DemandeDerivation): void;
  terminate(): void;
}

export function lancerTravailleurDerivation(): TravailleurDerivation {
  if (typeof Worker !== 'function') throw new Error('Web Worker indisponible');
  return new Worker(new URL('./pbkdf2Travailleur.ts', import.meta.url), { type: 'module', name: 'korval-derivation' });
}

/** The derived bytes from a thread of its own, or null when the caller must derive on its own thread. */
export function deriverHorsPage(
  demande: DemandeDerivation,
  lancer: () => TravailleurDerivation = lancerTravailleurDerivation,
): Promise<Uint8Array | null> {
  let w: TravailleurDerivation;
  try {
    w = lancer();
  } catch {
    return Promise.resolve(null);
  }
  return new Promise((ok) => {
    const finir = (octets: Uint8Array | null) => {
      w.onmessage = w.onerror = w.onmessageerror = null;
      w.terminate();
      ok(octets);
    };
    w.onmessage = (ev) => finir(ev.data.ok && ev.data.octets instanceof Uint8Array ? ev.data.octets : null);
    w.onerror = (ev) => {
      ev.preventDefault?.(); // handled here: not an uncaught error in the console
      finir(null);
    };
    w.onmessageerror = () => finir(null);
    try {
      w.postMessage(demande);
    } catch {
      finir(null);
    }
  });
}
