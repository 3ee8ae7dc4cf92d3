// Whole-table reads kept for the read-only screens that gather several modules (event file, planning): going from
// one to the other, or back from a linked sheet, no longer reads thousands of records again. Dexie signals every
// committed change of the database (this page's or another tab's, restores and imports included) before the
// writer's own promise resolves; any signal drops every kept table, so a kept read is never older than the last
// change. A read that was under way while a change committed is answered but not kept.
import Dexie from 'dexie';
import type { Fiche } from '../modele/types.ts';
import { base } from './base.ts';
import { lireFichesParMode } from './lecture.ts';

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
