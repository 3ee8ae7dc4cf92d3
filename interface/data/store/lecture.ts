// Reading module records by mode. Booleans are not IndexedDB keys, so the flags are filtered in memory.
import { MODULES } from '../modules/index.ts';
import type { Fiche } from '../modele/types.ts';
import { lireTable } from './base.ts';

/** Records of the current mode: training records in training mode, the others outside it. */
export async function lireFichesParMode(table: string, formation: boolean): Promise<Fiche[]> {
  return (await lireTable<Fiche>(table)).filter((f) => (f.est_formation === true) === formation);
}

/** Records whose est_formation is not set, per module id (home counts, snapshots, packages). */
export async function compterParModule(): Promise<Record<string, number>> {
  const comptes: Record<string, number> = {};
  // One getAll per table: far quicker in browsers than a cursor walking a filter.
  for (const def of MODULES) comptes[def.id] = (await lireTable<Fiche>(def.table)).filter((f) => f.est_formation !== true).length;
  return comptes;
}
