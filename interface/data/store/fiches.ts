// The two operations through which module records change (record form, quick create, CSV import and the
// collaborator mutations applied on the principal). Each runs in one read-write transaction over the module table,
// `journal` and `meta`: the record, its tombstone and its journal entry change together or not at all, and a
// failure reaches the caller as a rejected promise.
import { uuidV4 } from '../identifiants';
import { ajouterJournal } from '../journal/journal';
import { moduleParTable } from '../modules/index';
import type { Fiche, Tombstone, Valeurs } from '../modele/types';
import { base } from './base';
import { construireFiche, idDonne, opDonnee } from './enveloppe';
import { fusionner, retirer } from './listeTombstones';
import { ecrireTombstones, lireTombstones } from './tombstones';

function tableModule(table: string) {
  if (!moduleParTable(table)) throw new Error(`Table inconnue : ${table}`);
  return base().table<Fiche, string>(table);
}

/**
 * Stores a record and returns it. Replaying an operation already applied (same `op_uuid` as the stored record)
 * returns the stored record unchanged. Training-mode writes leave no journal entry and do not touch tombstones.
 */
export async function enregistrerFiche(table: string, valeurs: Valeurs, utilisateur: string, formation = false): Promise<Fiche> {
  const t = tableModule(table);
  const maintenant = new Date().toISOString();
  const id = idDonne(valeurs) ?? uuidV4();
  const op_uuid = opDonnee(valeurs) ?? uuidV4();
  return base().transaction('rw', [table, 'journal', 'meta'], async () => {
    const stockee = await t.get(id);
    if (stockee && stockee.op_uuid === op_uuid) return stockee;
    const fiche = construireFiche(stockee, valeurs, { id, op_uuid, maintenant, formation });
    await t.put(fiche);
    if (!formation) {
      const reste = retirer(await lireTombstones(), table, id);
      if (reste) await ecrireTombstones(reste);
      await ajouterJournal(utilisateur, stockee ? 'MODIFICATION' : 'CREATION', `${table}:${id}`, `version=${fiche.version_enregistrement}`);
    }
    return fiche;
  });
}

/** Deletes records, leaves a tombstone for each identifier, journals one grouped entry; returns ids.length. */
export async function supprimerFiches(table: string, ids: readonly string[], utilisateur: string): Promise<number> {
  if (ids.length === 0) return 0;
  const t = tableModule(table);
  const maintenant = new Date().toISOString();
  return base().transaction('rw', [table, 'journal', 'meta'], async () => {
    await t.bulkDelete([...ids]);
    const nouvelles: Tombstone[] = ids.map((id) => ({ table, id, deleted_at: maintenant, deleted_by: utilisateur }));
    await ecrireTombstones(fusionner(await lireTombstones(), nouvelles));
    await ajouterJournal(utilisateur, 'SUPPRESSION_GROUPEE', table, `nb=${ids.length}`);
    return ids.length;
  });
}
