/**
 * How formulas and indicator sums read a value: the number it holds, or 0 when it is empty or not a number.
 * Booleans and objects are not numbers here, whatever JavaScript's coercion would say.
 */
export function nombre(valeur: unknown): number {
  if (typeof valeur === 'number') return Number.isFinite(valeur) ? valeur : 0;
  if (typeof valeur === 'string') {
    const t = valeur.trim();
    if (t === '') return 0;
    const n = Number(t);
    return Number.isFinite(n) ? n : 0;
  }
  return 0;
}

/** True for absent values and texts that are blank once trimmed. */
export function estVide(valeur: unknown): boolean {
  return valeur === undefined || valeur === null || String(valeur).trim() === '';
}
