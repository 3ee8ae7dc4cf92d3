// Figures above a module list, and the formula kinds the five modules are made of.
import { afficherMontant } from '../formats/montants';
import { nombre } from './nombres';
import type { DefinitionIndicateur, DefinitionModule, Valeurs } from './types';

export const STATUT_ANNULE = 'Annulée';

export const sommeHorsAnnulees =
  (cle: string) =>
  (fiches: readonly Valeurs[]): number =>
    fiches.reduce((s, f) => (f.statut === STATUT_ANNULE ? s : s + nombre(f[cle])), 0);

export const compterStatut =
  (statut: string) =>
  (fiches: readonly Valeurs[]): number =>
    fiches.filter((f) => f.statut === statut).length;

export const compterTout = (fiches: readonly Valeurs[]): number => fiches.length;

export interface ValeurIndicateur {
  libelle: string;
  valeur: number;
  estMontant: boolean;
  unite?: string;
}

/**
 * The records an indicator is computed over: samples are left out, unless every displayed record is a sample
 * (a fresh device with only the samples still shows meaningful figures).
 */
export function fichesPourIndicateurs(affichees: readonly Valeurs[]): readonly Valeurs[] {
  const reelles = affichees.filter((f) => f.est_exemple !== true);
  return reelles.length === 0 ? affichees : reelles;
}

/** Evaluates every indicator of the module over the displayed records. */
export function evaluerIndicateurs(def: DefinitionModule, affichees: readonly Valeurs[]): ValeurIndicateur[] {
  const base = fichesPourIndicateurs(affichees);
  return def.indicateurs.map((ind: DefinitionIndicateur) => ({
    libelle: ind.libelle,
    valeur: ind.formule(base),
    estMontant: ind.estMontant === true,
    ...(ind.unite !== undefined ? { unite: ind.unite } : {}),
  }));
}

/** An amount in the organisation's currency; another figure as the plain number, then its unit if any. */
export function afficherIndicateur(ind: ValeurIndicateur, devise?: string): string {
  if (ind.estMontant) return afficherMontant(ind.valeur, devise);
  return ind.unite !== undefined ? `${ind.valeur} ${ind.unite}` : String(ind.valeur);
}
