// Typed sort of a module list. Numbers compare as numbers, business dates through their year-month-day key, the
// rest in French collation. Array sort is stable, so equal values keep the loading order (latest change first)
// whichever the direction.
import { cleTriDate } from '../../data/formats/dates';
import { estChampMontant } from '../../data/modele/champs';
import { nombre } from '../../data/modele/nombres';
import type { DefinitionChamp, Valeurs } from '../../data/modele/types';

export type SensTri = 'asc' | 'desc';

export interface EtatTri {
  colonne: string;
  sens: SensTri;
}

const collation = new Intl.Collator('fr');

const texte = (v: unknown): string => (v === undefined || v === null ? '' : String(v));

export type NatureTri = 'nombre' | 'date' | 'texte';

export function natureTri(champ: DefinitionChamp | undefined): NatureTri {
  if (!champ) return 'texte';
  if (estChampMontant(champ) || champ.type === 'entier' || champ.type === 'decimal') return 'nombre';
  if (champ.type === 'date') return 'date';
  return 'texte';
}

/** What a record is sorted on for a column: its number, its date's year-month-day text, or its text. */
function cleTri(champ: DefinitionChamp | undefined, cle: string): (f: Valeurs) => number | string {
  switch (natureTri(champ)) {
    case 'nombre':
      return (f) => nombre(f[cle]);
    case 'date':
      return (f) => cleTriDate(texte(f[cle]));
    default:
      return (f) => texte(f[cle]);
  }
}

function comparerCles(nature: NatureTri): (x: number | string, y: number | string) => number {
  if (nature === 'nombre') return (x, y) => (x as number) - (y as number);
  if (nature === 'date') return (x, y) => (x < y ? -1 : x > y ? 1 : 0);
  return (x, y) => collation.compare(x as string, y as string);
}

// Sorted lists kept per list and order: a list reopened on the same kept records, or sorted back to an order it
// had, is not sorted again. The lists sorted are never changed once read, so their identity is their content.
const triees = new WeakMap<readonly Valeurs[], Map<string, readonly Valeurs[]>>();

/**
 * The records in the order asked; without an order, the list as given. The answer is shared between callers sorting
 * the same list the same way: never change it.
 */
export function trierFiches<T extends Valeurs>(
  fiches: readonly T[],
  champs: readonly DefinitionChamp[],
  tri: EtatTri | null,
): readonly T[] {
  if (!tri || !tri.colonne) return fiches;
  let parOrdre = triees.get(fiches);
  if (!parOrdre) triees.set(fiches, (parOrdre = new Map()));
  const champ = champs.find((c) => c.cle === tri.colonne);
  const ordre = `${tri.sens}:${natureTri(champ)}:${tri.colonne}`;
  const connue = parOrdre.get(ordre);
  if (connue) return connue as readonly T[];
  // Each record's key is read once, rather than twice per comparison: dates are parsed 10 000 times, not 300 000.
  const cles = fiches.map(cleTri(champ, tri.colonne));
  const cmp = comparerCles(natureTri(champ));
  const signe = tri.sens === 'desc' ? -1 : 1;
  const rangs = Array.from(fiches.keys());
  rangs.sort((i, j) => signe * cmp(cles[i], cles[j]) || i - j);
  const resultat = rangs.map((i) => fiches[i]);
  parOrdre.set(ordre, resultat);
  return resultat;
}

/** The current column toggles its direction; another column sorts ascending. */
export function basculerTri(tri: EtatTri, colonne: string): EtatTri {
  if (tri.colonne === colonne) return { colonne, sens: tri.sens === 'asc' ? 'desc' : 'asc' };
  return { colonne, sens: 'asc' };
}
