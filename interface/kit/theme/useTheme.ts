import { useEffect, useState } from 'react';
import { stockageLocal } from '../stockage';
import { basculerTheme, memoriserTheme, resoudreTheme, type Theme } from './theme';

interface Choix {
  compteId: string | null;
  theme: Theme;
}

/**
 * The theme follows the current account: when it changes, the account's own theme is read before anything is
 * written, so one person's choice never lands under another's key.
 */
export function useTheme(compteId: string | null): [Theme, () => void] {
  const [choix, setChoix] = useState<Choix>(() => ({ compteId, theme: resoudreTheme(stockageLocal(), compteId) }));
  let courant = choix;
  if (choix.compteId !== compteId) {
    courant = { compteId, theme: resoudreTheme(stockageLocal(), compteId) };
    setChoix(courant);
  }
  useEffect(() => {
    document.documentElement.setAttribute('data-theme', courant.theme);
    memoriserTheme(stockageLocal(), courant.theme, courant.compteId);
  }, [courant.theme, courant.compteId]);
  const basculer = () => setChoix((c) => ({ ...c, theme: basculerTheme(c.theme) }));
  return [courant.theme, basculer];
}
