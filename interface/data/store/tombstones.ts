// Tombstones left by deletions, kept for synchronisation packages and snapshots under meta `tombstones_sync`.
import { ajouterJournal } from '../journal/journal';
import { TABLES_MODULES } from '../modules/index';
import type { Tombstone } from '../modele/types';
import { base, tableMeta } from './base';
import { CLE_TOMBSTONES, fusionner, normaliserTombstones } from './listeTombstones';

/** The stored list; empty when none, or when what is stored is not a list. Joins a running transaction. */
export async function lireTombstones(): Promise<Tombstone[]> {
  return normaliserTombstones((await tableMeta().get(CLE_TOMBSTONES))?.valeur);
}

export async function ecrireTombstones(liste: readonly Tombstone[]): Promise<void> {
  await tableMeta().put({ cle: CLE_TOMBSTONES, valeur: [...liste] });
}

/** Merges a list into the stored one (any table name accepted), stores it and returns it. */
export function fusionnerTombstones(liste: readonly unknown[]): Promise<Tombstone[]> {
  return base().transaction('rw', 'meta', async () => {
    const fusion = fusionner(await lireTombstones(), normaliserTombstones(liste));
    await ecrireTombstones(fusion);
    return fusion;
  });
}

/**
 * Deletes the local records that received tombstones name, whatever their time or version, then merges the list.
 * All of it happens in one transaction, journal entry included.
 */
export async function appliquerTombstones(liste: readonly unknown[], utilisateur: string): Promise<number> {
  const recues = normaliserTombstones(liste);
  if (recues.length === 0) return 0;
  return base().transaction('rw', [...TABLES_MODULES, 'meta', 'journal'], async () => {
    let supprimes = 0;
    for (const t of recues) {
      if (!TABLES_MODULES.includes(t.table) || t.id === '') continue;
      const table = base().table(t.table);
      if ((await table.get(t.id)) === undefined) continue;
      await table.delete(t.id);
      supprimes++;
    }
    await fusionnerTombstones(recues);
    if (supprimes > 0) await ajouterJournal(utilisateur, 'SYNC_TOMBSTONES', 'sync_locale', `nb=${supprimes}`);
    return supprimes;
  });
}
