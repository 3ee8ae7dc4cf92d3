import { useEffect } from 'react';
import { clavierOuvert } from './disposition';

export const CLASSE_CLAVIER = 'korval-kb-open';

function evaluer(): void {
  const actif = document.activeElement;
  const focus = actif && actif !== document.body ? { tag: actif.tagName, type: actif instanceof HTMLInputElement ? actif.type : '' } : null;
  const ouvert = clavierOuvert({
    largeur: window.innerWidth,
    hauteurVisuelle: window.visualViewport?.height ?? window.innerHeight,
    hauteurInterieure: window.innerHeight,
    focus,
  });
  document.documentElement.classList.toggle(CLASSE_CLAVIER, ouvert);
}

/** Phones hide the bottom bar while the on-screen keyboard takes the lower half of the screen. */
export function useClavier(): void {
  useEffect(() => {
    let minuterie: ReturnType<typeof setTimeout> | undefined;
    // Focus moving between two fields leaves then enters: wait a moment so the bar does not flash.
    const apresSortie = () => {
      clearTimeout(minuterie);
      minuterie = setTimeout(evaluer, 40);
    };
    const vv = window.visualViewport;
    vv?.addEventListener('resize', evaluer);
    window.addEventListener('resize', evaluer);
    document.addEventListener('focusin', evaluer);
    document.addEventListener('focusout', apresSortie);
    evaluer();
    return () => {
      clearTimeout(minuterie);
      vv?.removeEventListener('resize', evaluer);
      window.removeEventListener('resize', evaluer);
      document.removeEventListener('focusin', evaluer);
      document.removeEventListener('focusout', apresSortie);
      document.documentElement.classList.remove(CLASSE_CLAVIER);
    };
  }, []);
}
