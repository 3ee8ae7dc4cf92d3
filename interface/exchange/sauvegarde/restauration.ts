// Building a backup's plaintext from the database, and putting one back.
//
// A restore replaces whole module tables, so it must never leave a device worse than it found it: the decrypted
// plaintext is checked in full first (every record of every table it carries has a text `id`), and only then are
// the tables emptied and refilled, all of them with the profile and the journal entry in one transaction. A
// damaged file, or a failure half-way through the writes, leaves the previous data whole.
import { ajouterJournal } from '../../data/journal/journal';
import type { Fiche } from '../../data/modele/types';
import { MODULES, TABLES_MODULES } from '../../data/modules/index';
import { IDENTIFIANT_STOCKE } from '../../data/produit';
import { base, ecrireParametre, tableMeta } from '../../data/store/base';
import { ajouterPiecesManquantes, lirePiecesStockees, piecesLisibles } from '../../data/store/piecesFacturation';
import { ceder } from '../octets';

export const APPLICATION = IDENTIFIANT_STOCKE;
const PAR_LOT = 500;
/** Member of the plaintext holding the issued invoices and credit notes; files made before it simply lack it. */
export const PIECES = 'pieces_facturation';

export interface ResultatRestauration {
  tablesRestaurees: number;
  lignesRestaurees: number;
  structure?: Record<string, unknown>;
}

/**
 * Every record of a table, read a batch at a time in key order: one read of ten thousand records would hold the
 * page while the browser rebuilds them.
 */
export async function lireTableParLots(table: string, lot = PAR_LOT): Promise<Fiche[]> {
  const t = base().table<Fiche, string>(table);
  const tout: Fiche[] = [];
  let dernier: string | null = null;
  for (;;) {
    const page: Fiche[] = await (dernier === null ? t.orderBy(':id') : t.where(':id').above(dernier)).limit(lot).toArray();
    tout.push(...page);
    if (page.length < lot) return tout;
    dernier = page[page.length - 1].id;
    await ceder();
  }
}

/** The plaintext, members in the file's order: application, time, profile, every module table whole, then the
 *  issued invoices and credit notes (a device rebuilt from the file must not give their numbers again). */
export async function construireClair(structure: unknown, maintenant = new Date()): Promise<Record<string, unknown>> {
  const clair: Record<string, unknown> = {
    application: APPLICATION,
    exporte_le: maintenant.toISOString(),
    structure,
  };
  for (const def of MODULES) clair[def.table] = await lireTableParLots(def.table);
  clair[PIECES] = await lirePiecesStockees();
  return clair;
}

const estObjet = (v: unknown): v is Record<string, unknown> => !!v && typeof v === 'object' && !Array.isArray(v);

/** A plaintext the restore can take whole: an object whose module-table arrays hold only records with a text id. */
export function clairRestaurable(clair: unknown): clair is Record<string, unknown> {
  if (!estObjet(clair)) return false;
  for (const table of TABLES_MODULES) {
    const lignes = clair[table];
    if (!Array.isArray(lignes)) continue;
    if (!lignes.every((f) => estObjet(f) && typeof f.id === 'string' && f.id !== '')) return false;
  }
  return clair[PIECES] === undefined || piecesLisibles(clair[PIECES]);
}

export interface OptionsRestauration {
  /**
   * A `meta` key deleted in the same transaction: whoever stopped the restore reads it afterwards to know whether
   * the new data was written (key gone) or not (key still there).
   */
  cleTemoin?: string;
  /** Asked between batches: true makes the transaction fail, so nothing is written. */
  annulee?(): boolean;
  /** Told after each batch: records written so far in the transaction, of how many. */
  surAvancement?(faites: number, total: number): void;
}

export const ERREUR_RESTAURATION_ANNULEE = 'Restauration annulée';

/**
 * Replaces every module table the plaintext carries as an array (records stored exactly as they come) and the
 * profile when it carries one, adds the issued pieces this device lacks, then journals the restore. Throws, having changed nothing, on a plaintext that
 * fails the check above, on a cancellation or on any storage failure.
 */
export async function restaurerSauvegarde(
  clair: unknown,
  utilisateur: string,
  { cleTemoin, annulee = () => false, surAvancement }: OptionsRestauration = {},
): Promise<ResultatRestauration> {
  if (!clairRestaurable(clair)) throw new Error('Contenu de sauvegarde invalide');
  const tables = TABLES_MODULES.filter((t) => Array.isArray(clair[t]));
  const structure = estObjet(clair.structure) ? clair.structure : undefined;
  let lignes = 0;
  const total = tables.reduce((n, t) => n + (clair[t] as unknown[]).length, 0);
  const arreter = () => {
    if (annulee()) throw new Error(ERREUR_RESTAURATION_ANNULEE);
  };
  await base().transaction('rw', [...tables, 'parametres', 'journal', ...(cleTemoin ? ['meta'] : [])], async () => {
    for (const nom of tables) {
      const t = base().table(nom);
      const fiches = clair[nom] as Fiche[];
      arreter();
      await t.clear();
      // Batches keep each synchronous burst of the browser's record copying short; the transaction stays open
      // because every batch is issued from the previous one's completion.
      for (let i = 0; i < fiches.length; i += PAR_LOT) {
        arreter();
        await t.bulkPut(fiches.slice(i, i + PAR_LOT));
        surAvancement?.(lignes + Math.min(i + PAR_LOT, fiches.length), total);
      }
      lignes += fiches.length;
    }
    arreter();
    if (structure) await ecrireParametre('structure', structure);
    // Issued pieces are never replaced nor taken away: the file's are added to those this device holds.
    if (Array.isArray(clair[PIECES])) await ajouterPiecesManquantes(clair[PIECES]);
    await ajouterJournal(utilisateur, 'RESTAURATION_SAUVEGARDE', 'base_locale', `tables=${tables.length};lignes=${lignes}`);
    if (cleTemoin) await tableMeta().delete(cleTemoin);
  });
  return { tablesRestaurees: tables.length, lignesRestaurees: lignes, ...(structure ? { structure } : {}) };
}
