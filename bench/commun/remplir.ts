// Filling the page's database for a bench page, through the store's own connection (not timed by any page).
import Dexie from 'dexie';
import { base, fermerBase, NOM_BASE } from '../../interface/data/store/base.ts';
import { entreprise, type FicheBanc } from './fiches.ts';

/** The database deleted: the next write starts a fresh one. */
export async function viderBase() {
  fermerBase();
  await Dexie.delete(NOM_BASE);
}

/** One bulk write per table, in the order given. */
export async function ecrireTables(tables: Record<string, FicheBanc[]>) {
  for (const [table, fiches] of Object.entries(tables)) await base().table(table).bulkPut(fiches);
}

/** A fresh database holding a business of n records over the five modules; the count of each table. */
export async function remplirEntreprise(n: number) {
  await viderBase();
  const tables = entreprise(n);
  await ecrireTables(tables);
  return Object.fromEntries(Object.entries(tables).map(([t, f]) => [t, f.length]));
}

/** How a page fills its database: its own spread, or a business's (the scale benchmark). */
export type Repartition = 'propre' | 'entreprise';
