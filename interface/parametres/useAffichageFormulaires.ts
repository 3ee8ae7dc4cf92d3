// Form display preferences follow the device layout and the signed-in account: each change of either reads that
// pair's stored values and applies them (CSS variables on the root element, written back to both keys).
import { useCallback, useEffect, useState } from 'react';
import { appliquerAffichage, defautsAffichage, lireAffichage, type PreferencesAffichage } from './affichageFormulaires';
import { stockageLocal } from '../kit/stockage';

export type ReglageAffichage = Pick<PreferencesAffichage, 'hauteurChampPx' | 'espacementLibellePx'>;

export function useAffichageFormulaires(
  telephone: boolean,
  compteId: string | undefined,
): [PreferencesAffichage, (p: ReglageAffichage) => void] {
  const [prefs, setPrefs] = useState<PreferencesAffichage>(() => defautsAffichage(telephone));

  useEffect(() => {
    const stockage = stockageLocal();
    const lues = lireAffichage(stockage, telephone, compteId);
    setPrefs(appliquerAffichage(lues, telephone, compteId, stockage, document.documentElement));
  }, [telephone, compteId]);

  const regler = useCallback(
    (p: ReglageAffichage) => setPrefs(appliquerAffichage(p, telephone, compteId, stockageLocal(), document.documentElement)),
    [telephone, compteId],
  );
  return [prefs, regler];
}
