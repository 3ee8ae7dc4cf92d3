// Where issued invoices and credit notes are kept: one `parametres` row per piece, under its number, beside the
// per-year counters. A piece is an accounting record, written once and never changed; what its fields mean belongs
// to the invoicing screens, this file only knows where the rows are, so that a backup can carry them.
import { tableParametres } from './base';

export const CLE_SEQUENCES = 'sequences_facturation';
export const PREFIXE_CLE_PIECE = 'piece_facturation:';

/** Every stored piece as it was issued. */
export async function lirePiecesStockees(): Promise<unknown[]> {
  const lignes = await tableParametres().where('cle').startsWith(PREFIXE_CLE_PIECE).toArray();
  return lignes.map((l) => l.valeur);
}

const numeroDe = (p: unknown): string | undefined => {
  const n = p && typeof p === 'object' && !Array.isArray(p) ? (p as Record<string, unknown>).numero : undefined;
  return typeof n === 'string' && n !== '' ? n : undefined;
};

/** Whether every member is a piece with a number (what `ajouterPiecesManquantes` accepts). */
export const piecesLisibles = (pieces: unknown): pieces is unknown[] =>
  Array.isArray(pieces) && pieces.every((p) => numeroDe(p) !== undefined);

/**
 * Stores the pieces this device does not hold yet and leaves every piece it holds as it is: an issued number is
 * never replaced, and a device given back its pieces never issues one of their numbers again (numbering follows the
 * highest piece held). Runs in the caller's transaction when there is one. Returns how many were added.
 */
export async function ajouterPiecesManquantes(pieces: readonly unknown[]): Promise<number> {
  let ajoutees = 0;
  for (const p of pieces) {
    const numero = numeroDe(p);
    if (numero === undefined) continue;
    const cle = PREFIXE_CLE_PIECE + numero;
    if ((await tableParametres().get(cle)) !== undefined) continue;
    await tableParametres().add({ cle, valeur: p });
    ajoutees++;
  }
  return ajoutees;
}
