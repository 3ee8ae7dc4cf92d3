// The occasions of scheduled backups in a running page: its start, a check every minute while open, and the
// window's close, which the host awaits for a bounded time before closing anyway.
import { definirCopieAvantRemplacement } from '../../../data/store/avantRemplacement';
import { copieDeSecurite, verifierCalendrier, type Issue } from './service';

export const INTERVALLE_VERIFICATION_MS = 60_000;
/** The page's own bound on the closing backup; the window gives it a little more before it closes regardless. */
export const BORNE_FERMETURE_MS = 4_000;

/** The closing backup, given up after `borne` ms: its thread is ended and nothing half-written stays. */
export async function sauvegardeDeFermeture(borne = BORNE_FERMETURE_MS): Promise<Issue | null> {
  const arret = new AbortController();
  let minuteur: ReturnType<typeof setTimeout> | undefined;
  const delai = new Promise<null>((ok) => {
    minuteur = setTimeout(() => {
      arret.abort();
      ok(null);
    }, borne);
  });
  try {
    return await Promise.race([verifierCalendrier('fermeture', { signal: arret.signal }), delai]);
  } finally {
    clearTimeout(minuteur);
  }
}

interface FenetreFermeture {
  __korvalAvantFermeture?: () => Promise<unknown>;
}

/** Starts the schedule and the safety copies of imports; the returned function stops both. */
export function demarrerCalendrier(fenetre: Window = window): () => void {
  void verifierCalendrier('demarrage');
  const minuterie = setInterval(() => void verifierCalendrier('minuterie'), INTERVALLE_VERIFICATION_MS);
  const f = fenetre as unknown as FenetreFermeture;
  f.__korvalAvantFermeture = () => sauvegardeDeFermeture();
  definirCopieAvantRemplacement(copieDeSecurite);
  return () => {
    clearInterval(minuterie);
    definirCopieAvantRemplacement(null);
    delete f.__korvalAvantFermeture;
  };
}
