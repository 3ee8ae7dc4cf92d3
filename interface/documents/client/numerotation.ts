// Invoice and credit-note numbers: one sequence per kind and per calendar year of issue, "FAC-2026-0001",
// "AV-2026-0001". Four digits are a minimum, never a cap: the 10 000th invoice of a year is "FAC-2026-10000".
export type GenrePiece = 'facture' | 'avoir';

export const PREFIXES: Readonly<Record<GenrePiece, string>> = { facture: 'FAC', avoir: 'AV' };

export const formaterNumero = (genre: GenrePiece, annee: number, rang: number) =>
  `${PREFIXES[genre]}-${annee}-${String(rang).padStart(4, '0')}`;

/** Key of a sequence in the stored counters: "FAC-2026". */
export const cleSequence = (genre: GenrePiece, annee: number) => `${PREFIXES[genre]}-${annee}`;

/** The rank a new piece takes: one after the highest already given (a counter that is not a whole number reads 0). */
export function rangSuivant(compteurs: unknown, genre: GenrePiece, annee: number): number {
  const c = compteurs && typeof compteurs === 'object' ? (compteurs as Record<string, unknown>)[cleSequence(genre, annee)] : undefined;
  return (typeof c === 'number' && Number.isInteger(c) && c > 0 ? c : 0) + 1;
}

/** Year and rank of a number written by `formaterNumero`, else undefined. */
export function lireNumero(numero: string): { genre: GenrePiece; annee: number; rang: number } | undefined {
  const m = /^(FAC|AV)-(\d{4})-(\d{4,})$/.exec(numero);
  if (!m) return undefined;
  return { genre: m[1] === 'FAC' ? 'facture' : 'avoir', annee: Number(m[2]), rang: Number(m[3]) };
}
