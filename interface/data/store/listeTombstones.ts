// Pure rules of the tombstone list: one tombstone per (table, id), oldest first, at most 2,000.
import type { Tombstone } from '../modele/types';

export const CLE_TOMBSTONES = 'tombstones_sync';
export const MAX_TOMBSTONES = 2000;

const cle = (t: Pick<Tombstone, 'table' | 'id'>) => `${t.table}|${t.id}`;

function estTombstone(x: unknown): x is Tombstone {
  if (typeof x !== 'object' || x === null) return false;
  const t = x as Record<string, unknown>;
  return typeof t.table === 'string' && typeof t.id === 'string';
}

/**
 * A stored or received list as tombstones: anything that is not a list reads as empty, and entries without a text
 * `table` and `id` are dropped (they could name no record). Missing times and users read as empty texts.
 */
export function normaliserTombstones(valeur: unknown): Tombstone[] {
  if (!Array.isArray(valeur)) return [];
  return valeur.filter(estTombstone).map((t) => ({
    table: t.table,
    id: t.id,
    deleted_at: typeof t.deleted_at === 'string' ? t.deleted_at : '',
    deleted_by: typeof t.deleted_by === 'string' ? t.deleted_by : '',
  }));
}

/**
 * Later tombstones replace earlier ones with the same key in place; new keys go to the end; only the last
 * 2,000 are kept.
 */
export function fusionner(...listes: readonly (readonly Tombstone[])[]): Tombstone[] {
  const carte = new Map<string, Tombstone>();
  for (const liste of listes) for (const t of liste) carte.set(cle(t), t);
  const valeurs = [...carte.values()];
  return valeurs.length > MAX_TOMBSTONES ? valeurs.slice(valeurs.length - MAX_TOMBSTONES) : valeurs;
}

/** The list without the tombstone of (table, id), or null when there was none (nothing to rewrite). */
export function retirer(liste: readonly Tombstone[], table: string, id: string): Tombstone[] | null {
  const reste = liste.filter((t) => !(t.table === table && t.id === id));
  return reste.length === liste.length ? null : reste;
}
