import { useEffect, useLayoutEffect, useReducer, useRef, useState } from 'react';
import { calculerFenetre, completerFenetre, resteACompleter, type Fenetre } from './fenetre';

const HAUTEUR_DEFAUT = 41;

/**
 * Follows the window's scroll and size to tell which rows of a table body to draw. The window is computed during
 * render from the last measurements, so a keystroke that changes the list renders once; a short list then gains
 * its other rows a batch per frame, starting again from its window whenever the list changes.
 */
export function useFenetre(lignes: readonly unknown[]): {
  corps: React.RefObject<HTMLTableSectionElement | null>;
  fenetre: Fenetre;
} {
  const total = lignes.length;
  const corps = useRef<HTMLTableSectionElement>(null);
  const [completion, setCompletion] = useState<{ lignes: readonly unknown[]; etapes: number } | null>(null);
  const etapes = completion?.lignes === lignes ? completion.etapes : 0;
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
  const fenetre = completerFenetre(calculerFenetre(total, hauteurLigne, haut, vue.y, vue.h), total, hauteurLigne, etapes);
  const reste = resteACompleter(fenetre, total);

  // One batch every other frame, from the frame after the one that showed the previous batch: a keystroke, a scroll
  // or a restored position in between comes first.
  useEffect(() => {
    if (!reste) return;
    let minuterie: ReturnType<typeof setTimeout> | undefined;
    let image = requestAnimationFrame(() => {
      image = requestAnimationFrame(() => {
        minuterie = setTimeout(() => setCompletion({ lignes, etapes: etapes + 1 }), 0);
      });
    });
    return () => {
      cancelAnimationFrame(image);
      clearTimeout(minuterie);
    };
  }, [lignes, etapes, reste]);

  return { corps, fenetre };
}
