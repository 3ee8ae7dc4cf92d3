// The theme is remembered twice: per account (so each person on a shared device keeps theirs) and per device (the
// fallback shown before anyone signs in). Storage may be unavailable; that must never stop the interface.
import type { StockageCles } from '../stockage';

export type Theme = 'clair' | 'sombre';

export const CLE_THEME = 'korval-theme';
export const cleThemeCompte = (compteId: string): string => `korval-theme-${compteId}`;

function lire(stockage: StockageCles | null, cle: string): string | null {
  try {
    return stockage ? stockage.getItem(cle) : null;
  } catch {
    return null;
  }
}

export function resoudreTheme(stockage: StockageCles | null, compteId?: string | null): Theme {
  if (compteId) {
    const propre = lire(stockage, cleThemeCompte(compteId));
    if (propre === 'clair' || propre === 'sombre') return propre;
  }
  return lire(stockage, CLE_THEME) === 'sombre' ? 'sombre' : 'clair';
}

export function basculerTheme(theme: Theme): Theme {
  return theme === 'clair' ? 'sombre' : 'clair';
}

/** Writes both keys; a failing write only loses the memory of the choice, not the choice itself. */
export function memoriserTheme(stockage: StockageCles | null, theme: Theme, compteId?: string | null): void {
  const cles = compteId ? [CLE_THEME, cleThemeCompte(compteId)] : [CLE_THEME];
  for (const cle of cles) {
    try {
      stockage?.setItem(cle, theme);
    } catch {
      /* storage full or denied: the theme still applies for this page */
    }
  }
}
