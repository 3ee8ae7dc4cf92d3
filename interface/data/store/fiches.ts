// The two operations through which module records change (record form, quick create, CSV import and the
// collaborator mutations applied on the principal). Each runs in one read-write transaction over the module table,
// `journal` and `meta`: the record, its tombstone and its journal entry change together or not at all, and a
// failure reaches the caller as a rejected promise. A write to the cash table also takes the events table, because
// an event's paid amount follows its receipts in the same transaction (see paiements.ts).
import { uuidV4 } from '../identifiants';
import { ajouterJournal } from '../journal/journal';
import { moduleParTable } from '../modules/index';
import type { Fiche, Tombstone, Valeurs } from '../modele/types';
import { recalculer } from '../modele/valeurs';
import { base } from './base';
import { construireFiche, idDonne, opDonnee } from './enveloppe';
import { fusionner, retirer } from './listeTombstones';
import { alignementsPaiement, TABLE_CAISSE, TABLE_EVENEMENTS } from './paiements';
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
  return base().transaction('rw', tablesEcrites(table), async () => {
    const stockee = await t.get(id);
    if (stockee && stockee.op_uuid === op_uuid) return stockee;
    const fiche = construireFiche(stockee, valeurs, { id, op_uuid, maintenant, formation });
    const avant = table === TABLE_CAISSE ? await t.toArray() : [];
    await t.put(fiche);
    if (!formation) {
      const reste = retirer(await lireTombstones(), table, id);
      if (reste) await ecrireTombstones(reste);
      await ajouterJournal(utilisateur, stockee ? 'MODIFICATION' : 'CREATION', `${table}:${id}`, `version=${fiche.version_enregistrement}`);
    }
    if (table === TABLE_CAISSE) {
      const apres = [...avant.filter((f) => f.id !== id), fiche];
      await alignerEvenements(avant, apres, utilisateur, maintenant);
    }
    return fiche;
  });
}

const tablesEcrites = (table: string) =>
  table === TABLE_CAISSE ? [table, TABLE_EVENEMENTS, 'journal', 'meta'] : [table, 'journal', 'meta'];

/**
 * Inside the caller's transaction: moves the paid amount (and the balance computed from it) of each event that
 * follows its receipts, as a new version of the event with its own journal entry. Training events leave no entry.
 */
async function alignerEvenements(avant: readonly Valeurs[], apres: readonly Valeurs[], utilisateur: string, maintenant: string) {
  const evenements = base().table<Fiche, string>(TABLE_EVENEMENTS);
  const def = moduleParTable(TABLE_EVENEMENTS)!;
  for (const { evenement, montant_verse } of alignementsPaiement(await evenements.toArray(), avant, apres)) {
    const e = evenement as Fiche;
    const valeurs = recalculer(def, { ...e, montant_verse });
    const fiche = construireFiche(e, valeurs, { id: e.id, op_uuid: uuidV4(), maintenant, formation: e.est_formation === true });
    await evenements.put(fiche);
    if (!fiche.est_formation) {
      await ajouterJournal(utilisateur, 'MODIFICATION', `${TABLE_EVENEMENTS}:${e.id}`, `version=${fiche.version_enregistrement}`);
    }
  }
}

/**
 * After writes that bypass the two operations above (a package import stores records as they came): the events
 * follow the receipts as they are now, compared with `avant`, the cash table read before those writes.
 */
export async function alignerPaiementsApresImport(avant: readonly Valeurs[], utilisateur: string): Promise<void> {
  const maintenant = new Date().toISOString();
  await base().transaction('rw', [TABLE_CAISSE, TABLE_EVENEMENTS, 'journal', 'meta'], async () => {
    const apres = await base().table<Fiche, string>(TABLE_CAISSE).toArray();
    await alignerEvenements(avant, apres, utilisateur, maintenant);
  });
}

/** Deletes records, leaves a tombstone for each identifier, journals one grouped entry; returns ids.length. */
export async function supprimerFiches(table: string, ids: readonly string[], utilisateur: string): Promise<number> {
  if (ids.length === 0) return 0;
  const t = tableModule(table);
  const maintenant = new Date().toISOString();
  return base().transaction('rw', tablesEcrites(table), async () => {
    const avant = table === TABLE_CAISSE ? await t.toArray() : [];
    await t.bulkDelete([...ids]);
    const nouvelles: Tombstone[] = ids.map((id) => ({ table, id, deleted_at: maintenant, deleted_by: utilisateur }));
    await ecrireTombstones(fusionner(await lireTombstones(), nouvelles));
    await ajouterJournal(utilisateur, 'SUPPRESSION_GROUPEE', table, `nb=${ids.length}`);
    if (table === TABLE_CAISSE) {
      const partis = new Set(ids);
      await alignerEvenements(
        avant,
        avant.filter((f) => !partis.has(f.id)),
        utilisateur,
        maintenant,
      );
    }
    return ids.length;
  });
}
