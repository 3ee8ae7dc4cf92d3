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

/** A list's terms in list order, one column per summed indicator, and which of its records are samples. */
interface TermesListe {
  colonnes: Float64Array[];
  exemples: Uint8Array;
}

// Per list: lists are never changed once shown, so their identity is their content. A search answers positions in
// the list it searched, and its figures are then sums of numbers already there, without reading a record.
const termesListes = new WeakMap<DefinitionModule, WeakMap<readonly Valeurs[], TermesListe>>();
const figuresGardees = new WeakMap<DefinitionModule, WeakMap<object, ValeurIndicateur[]>>();

function gardeDe<C extends object, V>(gardes: WeakMap<DefinitionModule, WeakMap<C, V>>, def: DefinitionModule): WeakMap<C, V> {
  let g = gardes.get(def);
  if (!g) gardes.set(def, (g = new WeakMap()));
  return g;
}

function termesListe(def: DefinitionModule, fiches: readonly Valeurs[]): TermesListe {
  const gardes = gardeDe(termesListes, def);
  let t = gardes.get(fiches);
  if (!t) {
    const termes = def.indicateurs.flatMap((ind) => ('terme' in ind ? [ind.terme] : []));
    const colonnes = termes.map(() => new Float64Array(fiches.length));
    const exemples = new Uint8Array(fiches.length);
    for (let j = 0; j < fiches.length; j++) {
      const f = fiches[j];
      for (let i = 0; i < termes.length; i++) colonnes[i][j] = termes[i](f);
      exemples[j] = f.est_exemple === true ? 1 : 0;
    }
    gardes.set(fiches, (t = { colonnes, exemples }));
  }
  return t;
}

/** The sums over the records at `rangs` (all, when null), samples included or not; null when none was counted. */
function sommer(t: TermesListe, rangs: ArrayLike<number> | null, exemples: boolean): number[] | null {
  const sommes = t.colonnes.map(() => 0);
  const total = rangs ? rangs.length : t.exemples.length;
  let comptees = 0;
  for (let k = 0; k < total; k++) {
    const j = rangs ? rangs[k] : k;
    if (!exemples && t.exemples[j] === 1) continue;
    comptees++;
    for (let i = 0; i < sommes.length; i++) sommes[i] += t.colonnes[i][j];
  }
  return comptees === 0 ? null : sommes;
}

function evaluer(def: DefinitionModule, liste: readonly Valeurs[], rangs: ArrayLike<number> | null): ValeurIndicateur[] {
  const t = termesListe(def, liste);
  const sommes = sommer(t, rangs, false) ?? sommer(t, rangs, true) ?? t.colonnes.map(() => 0);
  const valeurs: number[] = [];
  let rang = 0;
  for (const ind of def.indicateurs) valeurs.push('terme' in ind ? sommes[rang++] : ind.deduit(valeurs));
  return def.indicateurs.map((ind: DefinitionIndicateur, i) => ({
    libelle: ind.libelle,
    valeur: valeurs[i],
    estMontant: ind.estMontant === true,
    ...(ind.unite !== undefined ? { unite: ind.unite } : {}),
  }));
}

/**
 * Evaluates every indicator of the module over the displayed records, as fichesPourIndicateurs chooses them. The
 * same list shown again (kept records reopened) is not summed again.
 */
export function evaluerIndicateurs(def: DefinitionModule, affichees: readonly Valeurs[]): ValeurIndicateur[] {
  const gardees = gardeDe(figuresGardees, def);
  let figures = gardees.get(affichees);
  if (!figures) gardees.set(affichees, (figures = evaluer(def, affichees, null)));
  return figures;
}

/**
 * The same over the records of `liste` at `rangs` (ascending positions, never changed afterwards), as a search
 * answers them: equal to evaluerIndicateurs over those records, from the terms kept with the list.
 */
export function evaluerIndicateursParRangs(def: DefinitionModule, liste: readonly Valeurs[], rangs: Uint32Array): ValeurIndicateur[] {
  const gardees = gardeDe(figuresGardees, def);
  let figures = gardees.get(rangs);
  if (!figures) gardees.set(rangs, (figures = evaluer(def, liste, rangs)));
  return figures;
}

/** An amount in the organisation's currency; another figure as the plain number, then its unit if any. */
export function afficherIndicateur(ind: ValeurIndicateur, devise?: string): string {
  if (ind.estMontant) return afficherMontant(ind.valeur, devise);
  return ind.unite !== undefined ? `${ind.valeur} ${ind.unite}` : String(ind.valeur);
}
