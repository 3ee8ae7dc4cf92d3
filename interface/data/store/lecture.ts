// Reading module records by mode. Booleans are not IndexedDB keys, so the flags are filtered in memory.
import Dexie from 'dexie';
import { MODULES } from '../modules/index.ts';
import type { Fiche } from '../modele/types.ts';
import { base, lireTable } from './base.ts';

/** Records of the current mode: training records in training mode, the others outside it. */
export async function lireFichesParMode(table: string, formation: boolean): Promise<Fiche[]> {
  return (await lireTable<Fiche>(table)).filter((f) => (f.est_formation === true) === formation);
}

/**
 * Records whose est_formation is not set, per module id (home counts, snapshots, packages). The tables read are
 * kept, so the event file or the planning opened from the dashboard does not read them again.
 */
export async function compterParModule(): Promise<Record<string, number>> {
  const comptes: Record<string, number> = {};
  // One getAll per table: far quicker in browsers than a cursor walking a filter.
  for (const def of MODULES) comptes[def.id] = (await lireFichesParModeGardees(def.table, false)).length;
  return comptes;
}

// Whole-table reads kept for the home counts and the read-only screens that gather several modules (event file,
// planning): going from one to the other, or back from a linked sheet, no longer reads thousands of records again.
// Dexie signals every committed change of the database (this page's or another tab's, restores and imports
// included) before the writer's own promise resolves; any signal drops every kept table, so a kept read is never
// older than the last change. A read that was under way while a change committed is answered but not kept.
let generation = 0;
const gardees = new Map<string, { base: Dexie; fiches: readonly Fiche[] }>();

Dexie.on('storagemutated', () => {
  generation++;
  gardees.clear();
});

/** As lireFichesParMode, shared between callers: the array and its records must not be changed. */
export async function lireFichesParModeGardees(table: string, formation: boolean): Promise<readonly Fiche[]> {
  const db = base();
  const cle = `${formation ? 'formation' : 'principal'}:${table}`;
  const gardee = gardees.get(cle);
  // A closed and reopened database (restore, tests) is another instance: nothing kept from the old one holds.
  if (gardee && gardee.base === db) return gardee.fiches;
  const depart = generation;
  const fiches = await lireFichesParMode(table, formation);
  if (generation === depart && base() === db) gardees.set(cle, { base: db, fiches });
  return fiches;
}
