// The browser's local storage, reached in one place: it may be missing (tests, locked-down profiles) or refuse
// access, and no screen may fail because of that. Rules take the small `StockageCles` view so tests pass a map.
export interface StockageCles {
  getItem(cle: string): string | null;
  setItem(cle: string, valeur: string): void;
}

export function stockageLocal(): Storage | null {
  try {
    return typeof localStorage === 'undefined' ? null : localStorage;
  } catch {
    return null;
  }
}
