// Figures above a module list, and the formula kinds the five modules are made of.
import { afficherMontant } from '../formats/montants';
import { nombre } from './nombres';
import type { DefinitionIndicateur, DefinitionModule, Valeurs } from './types';

export const STATUT_ANNULE = 'Annulée';

// An indicator is a sum of what each record adds: a list's figures are then one pass over its records, with no
// intermediate list, and adding in list order gives the same total as summing a filtered list did.
export const sommeHorsAnnulees =
  (cle: string) =>
  (f: Valeurs): number =>
    f.statut === STATUT_ANNULE ? 0 : nombre(f[cle]);

export const compterStatut =
  (statut: string) =>
  (f: Valeurs): number =>
    f.statut === statut ? 1 : 0;

export const compterTout = (): number => 1;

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

/** The sums of the indicators' terms over the records, samples included or not; null when none was counted. */
function sommer(termes: readonly ((f: Valeurs) => number)[], fiches: readonly Valeurs[], exemples: boolean): number[] | null {
  const sommes = termes.map(() => 0);
  let comptees = 0;
  for (const f of fiches) {
    if (!exemples && f.est_exemple === true) continue;
    comptees++;
    for (let i = 0; i < termes.length; i++) sommes[i] += termes[i](f);
  }
  return comptees === 0 ? null : sommes;
}

// Figures kept per displayed list: the same list shown again (a list reopened on kept records, a search erased back
// to an earlier query) is not summed again. Lists are never changed once shown, so their identity is their content.
const gardees = new WeakMap<DefinitionModule, WeakMap<readonly Valeurs[], ValeurIndicateur[]>>();

/** Evaluates every indicator of the module over the displayed records, as fichesPourIndicateurs chooses them. */
export function evaluerIndicateurs(def: DefinitionModule, affichees: readonly Valeurs[]): ValeurIndicateur[] {
  let parListe = gardees.get(def);
  if (!parListe) gardees.set(def, (parListe = new WeakMap()));
  const connues = parListe.get(affichees);
  if (connues) return connues;
  const termes = def.indicateurs.flatMap((ind) => ('terme' in ind ? [ind.terme] : []));
  const sommes = sommer(termes, affichees, false) ?? sommer(termes, affichees, true) ?? termes.map(() => 0);
  const valeurs: number[] = [];
  let rang = 0;
  for (const ind of def.indicateurs) valeurs.push('terme' in ind ? sommes[rang++] : ind.deduit(valeurs));
  const resultat = def.indicateurs.map((ind: DefinitionIndicateur, i) => ({
    libelle: ind.libelle,
    valeur: valeurs[i],
    estMontant: ind.estMontant === true,
    ...(ind.unite !== undefined ? { unite: ind.unite } : {}),
  }));
  parListe.set(affichees, resultat);
  return resultat;
}

/** An amount in the organisation's currency; another figure as the plain number, then its unit if any. */
export function afficherIndicateur(ind: ValeurIndicateur, devise?: string): string {
  if (ind.estMontant) return afficherMontant(ind.valeur, devise);
  return ind.unite !== undefined ? `${ind.valeur} ${ind.unite}` : String(ind.valeur);
}
