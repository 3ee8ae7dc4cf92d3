// The line under the module name: how many records are visible, whether they are all samples, whether the user
// may only read.
import type { Valeurs } from '../../data/modele/types';

export function toutesExemples(fiches: readonly Valeurs[]): boolean {
  return fiches.length > 0 && fiches.every((f) => f.est_exemple === true);
}

export function ligneComptage(fiches: readonly Valeurs[], peutEcrire: boolean): string {
  const n = fiches.length;
  let ligne = `${n} ${n > 1 ? 'éléments' : 'élément'}`;
  if (toutesExemples(fiches)) ligne += ' (exemples)';
  if (!peutEcrire) ligne += ' · Lecture seule';
  return ligne;
}
