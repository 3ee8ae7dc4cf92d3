// Reading module records by mode. Booleans are not IndexedDB keys, so the flags are filtered in memory.
import Dexie from 'dexie';
import { MODULES, TABLES_MODULES } from '../modules/index';
import type { Fiche } from '../modele/types';
import { base, lireTable, NOM_BASE } from './base';
import { appliquerChangements, lireChangements } from './changements';
import { lireComptages } from './compteurs';

/** Records of the current mode: training records in training mode, the others outside it. */
export async function lireFichesParMode(table: string, formation: boolean): Promise<Fiche[]> {
  return (await lireTable<Fiche>(table)).filter((f) => (f.est_formation === true) === formation);
}

/** Records whose est_formation is not set, per module id (home counts): the counts kept with the writes. */
export async function compterParModule(): Promise<Record<string, number>> {
  const parTable = await lireComptages(base(), TABLES_MODULES);
  return Object.fromEntries(MODULES.map((def) => [def.id, parTable[def.table]]));
}

// Whole-table reads kept for the home counts and the read-only screens that gather several modules (event file,
// planning): going from one to the other, or back from a linked sheet, no longer reads thousands of records again.
// Dexie signals every committed change of the database (this page's or another tab's, restores and imports
// included) before the writer's own promise resolves, naming the tables and the primary keys changed. A kept table
// whose change is a few single keys is patched with those records read again; any other change (a range, a cleared
// table, a bulk write, a signal not understood) drops it, and so does the database closing or being upgraded
// elsewhere. A read that starts during a patch waits for it, so a kept read is never older than the last change.
// A whole-table read that was under way while its table changed is answered but not kept. Readers of a table whose
// whole read is under way (the read ahead after the first face, the dashboard signed in meanwhile) wait for it
// rather than read it a second time beside it.
type Gardee = { base: Dexie; table: string; formation: boolean; fiches: Promise<readonly Fiche[] | null> };
const gardees = new Map<string, Gardee>();
const enCours = new Map<string, { base: Dexie; lecture: Promise<unknown> }>();
const generations = new Map<string, number>();
let generationTout = 0;
const generation = (table: string) => `${generationTout}:${generations.get(table) ?? 0}`;
const suivies = new WeakSet<Dexie>();

function toutOublier() {
  generationTout++;
  gardees.clear();
}

/** The patched table, or null when it could not be read (the reader then reads the whole table afresh). */
function rapiecer(g: Gardee, ids: readonly string[]): Promise<readonly Fiche[] | null> {
  // The signal comes from inside the writer's finished transaction: the records are read outside it.
  return Dexie.ignoreTransaction(async () => {
    const avant = await g.fiches;
    if (!avant || ids.length === 0) return avant;
    try {
      const relues = await Dexie.ignoreTransaction(() => g.base.table<Fiche, string>(g.table).bulkGet([...ids]));
      return appliquerChangements(avant, ids, relues, g.formation);
    } catch {
      return null;
    }
  });
}

Dexie.on('storagemutated', (parts) => {
  const changements = lireChangements(parts, NOM_BASE);
  if (changements === 'tout') return toutOublier();
  for (const [table, ids] of changements) {
    generations.set(table, (generations.get(table) ?? 0) + 1);
    for (const [cle, g] of gardees) {
      if (g.table !== table) continue;
      if (ids === 'tout') gardees.delete(cle);
      else gardees.set(cle, { ...g, fiches: rapiecer(g, ids) });
    }
  }
});

function suivre(db: Dexie) {
  if (suivies.has(db)) return;
  suivies.add(db);
  // Another tab upgrading or deleting the database closes this connection: nothing kept from before holds.
  db.on('versionchange', () => toutOublier());
  db.on('close', () => toutOublier());
}

/** As lireFichesParMode, shared between callers: the array and its records must not be changed. */
export async function lireFichesParModeGardees(table: string, formation: boolean): Promise<readonly Fiche[]> {
  const db = base();
  const cle = `${formation ? 'formation' : 'principal'}:${table}`;
  const gardee = gardees.get(cle);
  // A closed and reopened database (restore, tests) is another instance: nothing kept from the old one holds.
  if (gardee && gardee.base === db) {
    const fiches = await gardee.fiches;
    if (fiches) return fiches;
    if (gardees.get(cle) === gardee) gardees.delete(cle);
  }
  const autre = enCours.get(cle);
  if (autre && autre.base === db) {
    await autre.lecture;
    // Kept, it is up to date (patched by any change since); answered but not kept, it may be older than a change
    // that this reader must see: read again.
    const lue = gardees.get(cle);
    const fiches = lue && lue.base === db ? await lue.fiches : null;
    if (fiches) return fiches;
  }
  suivre(db);
  const depart = generation(table);
  const lecture = lireFichesParMode(table, formation).then((fiches) => {
    if (generation(table) === depart && base() === db) {
      gardees.set(cle, { base: db, table, formation, fiches: Promise.resolve(fiches) });
    }
    return fiches;
  });
  // Settles once the read is kept or not, so that a reader waiting for it finds it kept.
  const suivi = { base: db, lecture: lecture.catch(() => undefined) };
  enCours.set(cle, suivi);
  void suivi.lecture.then(() => {
    if (enCours.get(cle) === suivi) enCours.delete(cle);
  });
  return lecture;
}

/**
 * Reads ahead every module table of the principal's records and keeps it, one table after the other. Started once
 * the first face is up (a PIN takes seconds to type): the counts no longer read the tables, and the dashboard after
 * sign-in, the event file and the lists then find them kept. A table that cannot be read is left to its screen.
 */
export async function garderTablesModules(): Promise<void> {
  for (const def of MODULES) await lireFichesParModeGardees(def.table, false).catch(() => undefined);
}
