import type { EntreeNavigation } from './types';

export const TAILLE_HISTORIQUE = 40;

/** Absent parts compare as empty, so `{ecran:'aide'}` equals `{ecran:'aide', moduleId:''}`. */
export function entreesEgales(a: EntreeNavigation, b: EntreeNavigation): boolean {
  return a.ecran === b.ecran && (a.moduleId ?? '') === (b.moduleId ?? '') && (a.sousRubrique ?? '') === (b.sousRubrique ?? '');
}

export function empiler(pile: readonly EntreeNavigation[], entree: EntreeNavigation): EntreeNavigation[] {
  const suite = [...pile, entree];
  return suite.length > TAILLE_HISTORIQUE ? suite.slice(suite.length - TAILLE_HISTORIQUE) : suite;
}

/** Pushes the entry we are leaving unless it is the very place we are going to (same screen twice adds nothing). */
export function empilerSiDifferent(
  pile: readonly EntreeNavigation[],
  courante: EntreeNavigation,
  cible: EntreeNavigation,
): EntreeNavigation[] {
  return entreesEgales(courante, cible) ? [...pile] : empiler(pile, courante);
}

export interface ResultatDepilement {
  entree: EntreeNavigation;
  pile: EntreeNavigation[];
}

/**
 * With an empty stack, back still has somewhere sensible to go: out of a sub-section first, then to the dashboard.
 * Only the dashboard itself has nowhere to go.
 */
export function depiler(pile: readonly EntreeNavigation[], courante: EntreeNavigation): ResultatDepilement | null {
  if (pile.length > 0) {
    return { entree: pile[pile.length - 1], pile: pile.slice(0, -1) };
  }
  if (courante.sousRubrique) {
    const entree: EntreeNavigation = { ecran: courante.ecran };
    if (courante.moduleId !== undefined) entree.moduleId = courante.moduleId;
    return { entree, pile: [] };
  }
  if (courante.ecran !== 'accueil') return { entree: { ecran: 'accueil' }, pile: [] };
  return null;
}

/** The entry that stands for "where we are": the module only matters on the module screen. */
export function entreeCourante(ecran: EntreeNavigation['ecran'], moduleId: string): EntreeNavigation {
  return ecran === 'module' ? { ecran, moduleId } : { ecran };
}
