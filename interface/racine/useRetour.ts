import { useEffect, useRef } from 'react';
import { calendrierOuvert } from '../kit/calendrier';
import { choisirActionRetour, type ActionRetour, type EtatRetour } from './navigation/retour';
import { EVENEMENT_RETOUR } from './shell/contexte';

export type ActionsRetour = Record<Exclude<ActionRetour, 'fermer-calendrier' | 'module-puis-historique'>, () => void> & {
  depilerHistorique(): void;
};

/**
 * Listens for the global back request. The record workspace gets the first word through the cancelable
 * "korval-back-module": when it closes one of its own sub-views, the history is left alone.
 */
export function useRetour(etat: Omit<EtatRetour, 'calendrierOuvert'>, actions: ActionsRetour): void {
  const courant = useRef({ etat, actions });
  courant.current = { etat, actions };
  useEffect(() => {
    const surRetour = () => {
      const { etat: e, actions: a } = courant.current;
      const action = choisirActionRetour({ ...e, calendrierOuvert: calendrierOuvert() });
      switch (action) {
        case 'fermer-calendrier':
          window.dispatchEvent(new Event('korval-back-cal'));
          return;
        case 'module-puis-historique': {
          const libre = window.dispatchEvent(new Event('korval-back-module', { cancelable: true }));
          if (libre) a.depilerHistorique();
          return;
        }
        default:
          a[action]();
      }
    };
    window.addEventListener(EVENEMENT_RETOUR, surRetour);
    return () => window.removeEventListener(EVENEMENT_RETOUR, surRetour);
  }, []);
}
