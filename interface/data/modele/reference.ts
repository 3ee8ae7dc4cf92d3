// Copies made when a reference field is given the display key of a referenced record: an event chosen in a
// kitchen sheet or a mission brings its per-guest price as the unit cost, which the user may then overwrite.
import { cleAffichage } from './cleAffichage.ts';
import type { DefinitionModule, Valeurs } from './types.ts';

/** [key in the referenced record, key in this record]. */
const COPIES: readonly (readonly [string, string])[] = [
  ['prix_unitaire', 'prix_unitaire'],
  ['chauffeur_nom', 'chauffeur_nom'],
  ['versement_attendu', 'montant_attendu'],
];

/**
 * Values after `saisie` was entered in the reference field `cle`. The field takes the text as typed; when it equals
 * the display key of one of `referencees`, each copy applies provided this module has the target field and the
 * referenced record has the source value.
 */
export function appliquerSaisieReference(
  def: DefinitionModule,
  valeurs: Valeurs,
  cle: string,
  saisie: string,
  referencees: readonly Valeurs[],
): Valeurs {
  const resultat: Valeurs = { ...valeurs, [cle]: saisie };
  const cible = referencees.find((r) => cleAffichage(r) === saisie);
  if (!cible) return resultat;
  for (const [source, destination] of COPIES) {
    if (!def.champs.some((c) => c.cle === destination)) continue;
    if (cible[source] === undefined || cible[source] === null) continue;
    resultat[destination] = cible[source];
  }
  return resultat;
}
