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

export function comparateur(champ: DefinitionChamp | undefined, cle: string): (a: Valeurs, b: Valeurs) => number {
  switch (natureTri(champ)) {
    case 'nombre':
      return (a, b) => nombre(a[cle]) - nombre(b[cle]);
    case 'date':
      return (a, b) => {
        const x = cleTriDate(texte(a[cle]));
        const y = cleTriDate(texte(b[cle]));
        return x < y ? -1 : x > y ? 1 : 0;
      };
    default:
      return (a, b) => collation.compare(texte(a[cle]), texte(b[cle]));
  }
}

/** A new sorted array; the input keeps its order. */
export function trierFiches<T extends Valeurs>(fiches: readonly T[], champs: readonly DefinitionChamp[], tri: EtatTri | null): T[] {
  const copie = [...fiches];
  if (!tri || !tri.colonne) return copie;
  const cmp = comparateur(
    champs.find((c) => c.cle === tri.colonne),
    tri.colonne,
  );
  const signe = tri.sens === 'desc' ? -1 : 1;
  // Sorting precomputed keys would be faster still, but 10 000 rows sort in a few milliseconds as it is.
  return copie.sort((a, b) => signe * cmp(a, b));
}

/** The current column toggles its direction; another column sorts ascending. */
export function basculerTri(tri: EtatTri, colonne: string): EtatTri {
  if (tri.colonne === colonne) return { colonne, sens: tri.sens === 'asc' ? 'desc' : 'asc' };
  return { colonne, sens: 'asc' };
}
