// Records that need attention (stock at or under its threshold), read the same way by the list, the phone list,
// the sheet, the status filter and the form, so that the counter, the rows and the filter always agree.
import type { DefinitionModule, Valeurs } from '../../data/modele/types';

export const TEXTE_ALERTE = 'Sous le seuil';

export function enAlerte(def: Pick<DefinitionModule, 'alerte'>, f: Valeurs): boolean {
  return def.alerte?.estEnAlerte(f) === true;
}

/** The filter named after the alert status finds every record in alert, whatever status it carries. */
export function filtreAlerte(def: Pick<DefinitionModule, 'alerte'>, filtre: string): boolean {
  return def.alerte !== undefined && def.alerte.statut === filtre;
}

/** "8 Litre": the quantity field carries the record's unit wherever it is shown. */
export function texteAvecUnite(def: Pick<DefinitionModule, 'alerte'>, cle: string, f: Valeurs, texte: string): string {
  if (!def.alerte || cle !== def.alerte.quantite || texte === '') return texte;
  const unite = String(f[def.alerte.unite] ?? '').trim();
  return unite === '' ? texte : `${texte} ${unite}`;
}

/**
 * The status to suggest before saving: the alert status, when the quantity is at or under its threshold and the
 * record still says all is well (the first status of the list). Null otherwise.
 */
export function statutSuggere(def: Pick<DefinitionModule, 'alerte' | 'champs'>, valeurs: Valeurs): string | null {
  const champ = def.champs.find((c) => c.type === 'statut');
  if (!def.alerte || !champ?.options) return null;
  if (valeurs[champ.cle] !== champ.options[0] || !def.alerte.estEnAlerte(valeurs)) return null;
  return def.alerte.statut;
}
