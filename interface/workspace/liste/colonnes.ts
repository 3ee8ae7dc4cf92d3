// How each list column gives way when the table is narrower than its content. Reference numbers, dates, amounts,
// quantities and statuses are read whole (a number cut to its first letters is useless); free text and choices
// give way first, cut with an ellipsis and given whole on hover and in the sheet.
import type { DefinitionChamp } from '../../data/modele/types';

export type GenreColonne = 'entiere' | 'souple';

export function genreColonne(champ: DefinitionChamp | undefined, rang: number): GenreColonne {
  if (rang === 0 || !champ) return 'entiere';
  return champ.type === 'texte' || champ.type === 'select' || champ.type === 'textarea' ? 'souple' : 'entiere';
}

/**
 * The narrowest the header of a whole column may get so that its label holds on two lines: half its characters
 * (the sort mark included), in the header's own `ch`. Free-text columns already get a fifth of the table or more.
 */
export function largeurMinEntete(texte: string): string {
  return `${Math.ceil(texte.length / 2)}ch`;
}
