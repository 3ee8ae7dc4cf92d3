import { useLayoutEffect, type RefObject } from 'react';
import { ajusterTitre, type StyleTitre } from './titre';

function poser(el: HTMLElement, s: StyleTitre): void {
  el.style.fontSize = `${s.taillePx}px`;
  el.style.letterSpacing = s.espacementEm === 0 ? 'normal' : `${s.espacementEm}em`;
}

function ajuster(el: HTMLElement): void {
  const style = ajusterTitre(el.clientWidth, (s) => {
    poser(el, s);
    return el.scrollWidth - el.clientWidth;
  });
  poser(el, style);
}

/** On phones the header title is fitted to one line; elsewhere the style sheet decides. */
export function useAjustementTitre(ref: RefObject<HTMLElement | null>, actif: boolean): void {
  useLayoutEffect(() => {
    const el = ref.current;
    if (!el) return;
    if (!actif) {
      el.style.fontSize = '';
      el.style.letterSpacing = '';
      return;
    }
    const maj = () => ajuster(el);
    maj();
    window.addEventListener('resize', maj);
    window.addEventListener('orientationchange', maj);
    return () => {
      window.removeEventListener('resize', maj);
      window.removeEventListener('orientationchange', maj);
    };
  }, [ref, actif]);
}
