// Reading Dexie's change signal into what the kept whole-table reads must do, and patching a kept table with the
// records read again. Pure: the signal is taken as plain data, because a signal from another tab arrives through a
// BroadcastChannel as a structured clone of the range trees, without their prototypes.
import type { Fiche } from '../modele/types';

/** Above this many changed keys a table is read again whole: a bulk write is no longer "a few records". */
export const MAX_CLES_RELUES = 200;

/** Per table: the primary keys changed, or 'tout' when the change cannot be narrowed to a few single keys. */
export type ChangementsTables = ReadonlyMap<string, readonly string[] | 'tout'>;
/** 'tout': every kept table of the database is dropped (a signal not understood, a page restored, a database created). */
export type Changements = 'tout' | ChangementsTables;

type Noeud = { from?: unknown; to?: unknown; l?: unknown; r?: unknown; d?: unknown };

/**
 * The single string keys of an interval tree as Dexie builds it ({ from, to, l, r, d }, { d: 0 } when empty), or
 * null for a range, a non-string key, a shape not understood, or more than `max` keys.
 */
export function clesSimples(arbre: unknown, max = MAX_CLES_RELUES): string[] | null {
  const cles: string[] = [];
  const pile: unknown[] = [arbre];
  while (pile.length > 0) {
    const n = pile.pop();
    if (n === null || n === undefined) continue;
    if (typeof n !== 'object') return null;
    const noeud = n as Noeud;
    if (!('from' in noeud) && !('to' in noeud)) {
      if (noeud.d === 0) continue;
      return null;
    }
    if (typeof noeud.from !== 'string' || noeud.from !== noeud.to) return null;
    cles.push(noeud.from);
    if (cles.length > max) return null;
    pile.push(noeud.l, noeud.r);
  }
  return cles;
}

/**
 * What a storagemutated signal changed in the database `nomBase`. Parts are keyed `idb://<base>/<table>/<index>`; the
 * primary key's part (empty index name) holds every key written or deleted in the table. A table named only by
 * other parts, a part of an unknown form, or the page-wide `all` part is not narrowed.
 */
export function lireChangements(parts: unknown, nomBase: string, max = MAX_CLES_RELUES): Changements {
  if (parts === null || typeof parts !== 'object') return 'tout';
  const prefixe = `idb://${nomBase}/`;
  const tables = new Map<string, string[] | 'tout'>();
  for (const [partie, arbre] of Object.entries(parts as Record<string, unknown>)) {
    if (!partie.startsWith('idb://')) return 'tout';
    if (!partie.startsWith(prefixe)) continue; // another database of this origin
    const reste = partie.slice(prefixe.length);
    const barre = reste.indexOf('/');
    if (barre <= 0) return 'tout';
    const table = reste.slice(0, barre);
    if (reste.slice(barre + 1) !== '') {
      if (!tables.has(table)) tables.set(table, 'tout'); // until its primary key's part says which keys
      continue;
    }
    const cles = clesSimples(arbre, max);
    tables.set(table, cles ?? 'tout');
  }
  return tables;
}

/**
 * A kept table brought up to date: each changed id takes its record read again (`relues[i]` for `ids[i]`, undefined
 * when deleted), kept only if it belongs to the mode read. Records in place stay in place, new ones are appended;
 * callers sort. The array given is not changed.
 */
export function appliquerChangements(
  fiches: readonly Fiche[],
  ids: readonly string[],
  relues: readonly (Fiche | undefined)[],
  formation: boolean,
): Fiche[] {
  const nouvelles = new Map<string, Fiche | undefined>();
  ids.forEach((id, i) => {
    const f = relues[i];
    nouvelles.set(id, f !== undefined && (f.est_formation === true) === formation ? f : undefined);
  });
  const resultat: Fiche[] = [];
  for (const f of fiches) {
    if (!nouvelles.has(f.id)) resultat.push(f);
    else {
      const remplacee = nouvelles.get(f.id);
      if (remplacee) resultat.push(remplacee);
      nouvelles.delete(f.id);
    }
  }
  for (const f of nouvelles.values()) if (f) resultat.push(f);
  return resultat;
}
