import { useEffect, useLayoutEffect, useReducer, useRef } from 'react';
import { calculerFenetre, type Fenetre } from './fenetre';

const HAUTEUR_DEFAUT = 41;

/**
 * Follows the window's scroll and size to tell which rows of a long table body to draw. The window is computed
 * during render from the last measurements, so a keystroke that changes the list length renders once.
 */
export function useFenetre(total: number): { corps: React.RefObject<HTMLTableSectionElement | null>; fenetre: Fenetre } {
  const corps = useRef<HTMLTableSectionElement>(null);
  const mesures = useRef({ hauteurLigne: HAUTEUR_DEFAUT, haut: 0 });
  const [, rafraichir] = useReducer((n: number) => n + 1, 0);

  // Re-measure after each render; only a change of row height or list position asks for another render.
  useLayoutEffect(() => {
    const c = corps.current;
    if (!c) return;
    const ligne = c.querySelector<HTMLElement>('tr[data-id]');
    const hauteurLigne = ligne && ligne.offsetHeight > 0 ? ligne.offsetHeight : mesures.current.hauteurLigne;
    const haut = Math.round(c.getBoundingClientRect().top + window.scrollY);
    if (hauteurLigne !== mesures.current.hauteurLigne || haut !== mesures.current.haut) {
      mesures.current = { hauteurLigne, haut };
      rafraichir();
    }
  });

  useEffect(() => {
    let attente = 0;
    const programmer = () => {
      if (attente) return;
      attente = requestAnimationFrame(() => {
        attente = 0;
        rafraichir();
      });
    };
    window.addEventListener('scroll', programmer, { passive: true });
    window.addEventListener('resize', programmer);
    return () => {
      cancelAnimationFrame(attente);
      window.removeEventListener('scroll', programmer);
      window.removeEventListener('resize', programmer);
    };
  }, []);

  const { hauteurLigne, haut } = mesures.current;
  const vue = typeof window === 'undefined' ? { y: 0, h: 800 } : { y: window.scrollY, h: window.innerHeight };
  return { corps, fenetre: calculerFenetre(total, hauteurLigne, haut, vue.y, vue.h) };
}
