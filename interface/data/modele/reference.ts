// Copies made when a reference field is given the display key of a referenced record: an event chosen in a
// kitchen sheet or a mission brings its per-guest price as the unit cost, which the user may then overwrite.
import { lireNombreStocke } from '../formats/montants';
import { cleAffichage } from './cleAffichage';
import { estVide } from './nombres';
import type { DefinitionModule, Valeurs } from './types';

const NUMERIQUES = new Set(['entier', 'montant', 'decimal']);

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
    const champ = def.champs.find((c) => c.cle === destination);
    if (!champ || estVide(cible[source])) continue;
    if (!NUMERIQUES.has(champ.type)) {
      resultat[destination] = cible[source];
      continue;
    }
    // A price kept as text must still reach the form as a number, or the unit cost would be a text.
    const n = lireNombreStocke(cible[source]);
    if (n !== undefined) resultat[destination] = n;
  }
  return resultat;
}
