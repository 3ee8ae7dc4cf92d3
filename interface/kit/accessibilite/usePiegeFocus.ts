// A modal layer takes the focus when it opens, keeps Tab inside while open, closes on Escape when it has a way out,
// and gives the focus back to the control that opened it when it closes, so a keyboard user never lands at the top
// of the page.
import { useEffect, useRef, type RefObject } from 'react';
import { detourTabulation, SELECTEUR_FOCUSABLE } from './piegeFocus';

function atteignables(cadre: HTMLElement): HTMLElement[] {
  return [...cadre.querySelectorAll<HTMLElement>(SELECTEUR_FOCUSABLE)].filter((el) => el.tabIndex >= 0 && el.getClientRects().length > 0);
}

// Layers can open over one another (a confirmation over a sheet): only the newest one answers the keyboard.
const pile: HTMLElement[] = [];

export interface OptionsPiege {
  /** The control to focus first; otherwise the layer's first reachable control. */
  initial?: RefObject<HTMLElement | null>;
  /** What Escape does; without it Escape is left to the page. */
  echap?: () => void;
}

export function usePiegeFocus<T extends HTMLElement>(options: OptionsPiege = {}): RefObject<T | null> {
  const cadre = useRef<T>(null);
  const echap = useRef(options.echap);
  echap.current = options.echap;
  const initial = options.initial;
  useEffect(() => {
    const el = cadre.current;
    if (!el) return;
    const avant = document.activeElement instanceof HTMLElement ? document.activeElement : null;
    if (!el.contains(document.activeElement)) (initial?.current ?? atteignables(el)[0] ?? el).focus();
    pile.push(el);
    const touche = (ev: KeyboardEvent) => {
      if (pile[pile.length - 1] !== el || ev.defaultPrevented) return;
      if (ev.key === 'Escape' && echap.current) {
        ev.preventDefault();
        echap.current();
        return;
      }
      if (ev.key !== 'Tab') return;
      const actif = document.activeElement instanceof HTMLElement && el.contains(document.activeElement) ? document.activeElement : null;
      const cible = detourTabulation(atteignables(el), actif, ev.shiftKey);
      if (cible) {
        ev.preventDefault();
        cible.focus();
      }
    };
    document.addEventListener('keydown', touche);
    return () => {
      document.removeEventListener('keydown', touche);
      pile.splice(pile.indexOf(el), 1);
      // Only when the focus was not sent somewhere on purpose (a new view takes it itself).
      const actif = document.activeElement;
      const perdu = actif === null || actif === document.body || el.contains(actif) || !actif.isConnected;
      if (perdu && avant?.isConnected) avant.focus();
    };
    // Set once, on mount: the element first focused is the one given then.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);
  return cadre;
}
