// The period and view the planning shows, kept for the life of the page so that Back from a sheet finds the same
// month again; a reload starts on the current month.
export type VuePlanning = 'mois' | 'semaine';

export interface PeriodePlanning {
  vue: VuePlanning;
  /** "AAAA-MM-JJ": any day of the month or week shown. */
  jour: string;
}

let periode: PeriodePlanning | null = null;

export function lirePeriode(aujourdhui: string): PeriodePlanning {
  return periode ?? { vue: 'mois', jour: aujourdhui };
}

export function ecrirePeriode(p: PeriodePlanning): void {
  periode = p;
}
