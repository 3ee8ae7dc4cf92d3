// One module table's records outside training mode, each as its JSON text under its id: what a publication is
// assembled from, and what the next one is compared with. Stringified a slice at a time between yields to the event
// loop, so a table of thousands of records never holds the page for long.
import { base, lireTable } from '../../data/store/base';

const TRANCHE = 500;

const ceder = () => new Promise<void>((ok) => setTimeout(ok, 0));

/** Records by id, as JSON texts, in the table's order. Never changed once built: a new reading makes a new map. */
export type FichesJson = ReadonlyMap<string, string>;

const publiable = (f: Record<string, unknown> | undefined): f is Record<string, unknown> => !!f && f.est_formation !== true;

async function ajouter(fiches: Map<string, string>, lues: readonly (Record<string, unknown> | undefined)[]): Promise<void> {
  for (let i = 0; i < lues.length; i += TRANCHE) {
    if (i > 0) await ceder();
    for (const f of lues.slice(i, i + TRANCHE)) if (publiable(f)) fiches.set(String(f.id), JSON.stringify(f));
  }
}

export async function lireTableFiches(table: string): Promise<FichesJson> {
  const fiches = new Map<string, string>();
  await ajouter(fiches, await lireTable<Record<string, unknown>>(table));
  return fiches;
}

/**
 * `avant` with the records of these ids read again: the ones gone (or now in training mode) leave it. Costs what
 * changed, not what the table holds. A record new to the table goes to the end, as the server appends it too.
 */
export async function relireFiches(table: string, avant: FichesJson, ids: readonly string[]): Promise<FichesJson> {
  const lues = await base()
    .table(table)
    .bulkGet([...ids]);
  const fiches = new Map(avant);
  ids.forEach((id, i) => {
    if (!publiable(lues[i])) fiches.delete(id);
  });
  await ajouter(fiches, lues);
  return fiches;
}

/** The table's JSON text (an array), as a full publication carries it. */
export const jsonTable = (fiches: FichesJson): string => `[${[...fiches.values()].join(',')}]`;
