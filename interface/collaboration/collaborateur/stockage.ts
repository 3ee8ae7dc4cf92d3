// The two browser keys of a collaborator: the session token (this tab only) and the offline queue (this browser).
// A storage that refuses to read or write is treated as holding nothing; the page keeps working from memory.
import type { MutationCollaboration } from '../../exchange/conflits/resolution';
import { lireFile } from './regles';

export const CLE_JETON = 'korval-wifi-secondary-token';
export const CLE_FILE = 'korval-wifi-offline-queue';

export interface StockageClient {
  lireJeton(): string;
  ecrireJeton(jeton: string): void;
  oublierJeton(): void;
  lireFile(): MutationCollaboration[];
  ecrireFile(file: readonly MutationCollaboration[]): void;
}

function tenter<T>(f: () => T, secours: T): T {
  try {
    return f();
  } catch {
    return secours;
  }
}

export function stockageNavigateur(): StockageClient {
  const session = () => sessionStorage;
  const local = () => localStorage;
  return {
    lireJeton: () => tenter(() => session().getItem(CLE_JETON) ?? '', ''),
    ecrireJeton: (j) => tenter(() => session().setItem(CLE_JETON, j), undefined),
    oublierJeton: () => tenter(() => session().removeItem(CLE_JETON), undefined),
    lireFile: () => tenter(() => lireFile(local().getItem(CLE_FILE)), []),
    ecrireFile: (f) => tenter(() => local().setItem(CLE_FILE, JSON.stringify(f)), undefined),
  };
}
