// Narrow windows show one field per line, except that two consecutive small fields with short labels share one.
// Label width is estimated from character classes, close enough to the form font to decide whether "Date *" and
// "Heure de service" fit side by side.
import type { DefinitionChamp } from '../../data/modele/types';

function largeurCaractere(c: string): number {
  if ('MW@#%'.includes(c)) return 0.92;
  if (/\p{Lu}/u.test(c)) return 0.68;
  if (c === 'm' || c === 'w') return 0.78;
  if ("il1!.,;:'’|()[] ".includes(c)) return 0.32;
  if ('frtj-/'.includes(c)) return 0.42;
  return 0.56;
}

/** Estimated width of a text in em. */
export function largeurEstimee(texte: string): number {
  let l = 0;
  for (const c of texte) l += largeurCaractere(c);
  return l;
}

const TYPES_ETROITS = new Set(['date', 'montant', 'entier', 'decimal', 'calcule', 'statut']);

/** `libelleAffiche` is the form label with its currency suffix and " *" when required. */
export function estChampEtroit(champ: DefinitionChamp, libelleAffiche: string): boolean {
  const parType =
    TYPES_ETROITS.has(champ.type) ||
    (champ.type === 'select' && (champ.options ?? []).every((o) => o.length <= 20)) ||
    (champ.type === 'texte' && champ.court === true);
  return parType && largeurEstimee(libelleAffiche) <= 8.6;
}

/** Lines of keys: narrow fields pair in order; any other field is alone. */
export function lignesEtroites(champs: readonly { cle: string; etroit: boolean }[]): string[][] {
  const lignes: string[][] = [];
  for (let i = 0; i < champs.length; i++) {
    if (champs[i].etroit && i + 1 < champs.length && champs[i + 1].etroit) {
      lignes.push([champs[i].cle, champs[i + 1].cle]);
      i++;
    } else lignes.push([champs[i].cle]);
  }
  return lignes;
}
