// Watches activity while an account is signed in and unlocked: pointer and key presses count, movement and
// scrolling do not. Ends the session through `onFin` with the cause; the caller decides what ending means
// (lock on the principal, network sign-out in a collaborator's browser).
import { useCallback, useEffect, useRef } from 'react';
import {
  LIMITE_COLLABORATEUR_MS,
  LIMITE_PRINCIPAL_MS,
  PERIODE_VERIFICATION_MS,
  inactiviteDepassee,
  retourTropTardif,
  type CauseFin,
} from './veille';

export function useVeilleSession(actif: boolean, collaborateur: boolean, onFin: (cause: CauseFin) => void): () => void {
  const derniereActivite = useRef(Date.now());
  const cacheDepuis = useRef<number | null>(null);
  const fin = useRef(onFin);
  fin.current = onFin;
  const limite = collaborateur ? LIMITE_COLLABORATEUR_MS : LIMITE_PRINCIPAL_MS;

  const redemarrer = useCallback(() => {
    derniereActivite.current = Date.now();
    cacheDepuis.current = null;
  }, []);

  useEffect(() => {
    if (!actif) return;
    const activite = () => {
      derniereActivite.current = Date.now();
    };
    const verifier = () => {
      // A hidden page belongs to the background rule: its return says why it locks. Checking inactivity meanwhile
      // would lock it first with the wrong reason (timers may also fire just before the page says it is visible).
      if (document.visibilityState === 'hidden' || cacheDepuis.current !== null) return;
      if (inactiviteDepassee(Date.now(), derniereActivite.current, limite)) fin.current('inactivite');
    };
    const visibilite = () => {
      if (document.visibilityState === 'hidden') {
        cacheDepuis.current = Date.now();
        return;
      }
      const trop = retourTropTardif(Date.now(), cacheDepuis.current, limite);
      cacheDepuis.current = null;
      if (trop) fin.current('arriere-plan');
    };
    window.addEventListener('pointerdown', activite, true);
    window.addEventListener('keydown', activite, true);
    document.addEventListener('visibilitychange', visibilite);
    const minuterie = window.setInterval(verifier, PERIODE_VERIFICATION_MS);
    return () => {
      window.removeEventListener('pointerdown', activite, true);
      window.removeEventListener('keydown', activite, true);
      document.removeEventListener('visibilitychange', visibilite);
      window.clearInterval(minuterie);
    };
  }, [actif, limite]);

  return redemarrer;
}
