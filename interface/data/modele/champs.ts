// Field facts that every list, sheet and document agrees on.
import { numeroReference } from '../formats/references';
import { aujourdhui } from '../formats/dates';
import { nombre } from './nombres';
import type { DefinitionChamp, Valeurs } from './types';

const FRAGMENTS_MONTANT = ['total', 'reste', 'valeur', 'montant', 'cout', 'recette'];

/** Amount fields are shown in the currency format everywhere; other numbers as they are. */
export function estChampMontant(champ: DefinitionChamp): boolean {
  if (champ.type === 'montant') return true;
  return champ.type === 'calcule' && FRAGMENTS_MONTANT.some((f) => champ.cle.includes(f));
}

/** Telephone keyboard for keys that name a phone number. */
export function estChampTelephone(champ: DefinitionChamp): boolean {
  return ['telephone', 'tel', 'whatsapp'].some((f) => champ.cle.includes(f));
}

/** `auto` of a module's first field: a proposed reference number with the module's prefix. */
export const autoReference = (prefixe: string) => () => numeroReference(prefixe);

/** `auto` of the date fields that propose today. */
export const autoAujourdhui = () => aujourdhui();

/** max(0, a × b): the product formulas of the five modules. */
export const produitPlancher = (a: string, b: string) => (v: Valeurs) => Math.max(0, nombre(v[a]) * nombre(v[b]));
