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
 * [key in the referenced record, key in this record] copied only into a record being created, as its defaults: a
 * kitchen sheet or a mission linked to an event happens on the event's day, a mission goes to the event's place,
 * and a cash movement's third party is the event's client. The date of a cash movement stays the day it is typed.
 */
const DEFAUTS: readonly (readonly [string, string])[] = [
  ['date_evenement', 'date_preparation'],
  ['date_evenement', 'date_mission'],
  ['lieu_reception', 'adresse_livraison'],
  ['client_nom', 'tiers_nom'],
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
  /** Values the record was created with; given only while creating, when DEFAUTS apply to the fields still holding them. */
  defauts?: Valeurs,
): Valeurs {
  const resultat: Valeurs = { ...valeurs, [cle]: saisie };
  const cible = referencees.find((r) => cleAffichage(r) === saisie);
  if (!cible) return resultat;
  if (defauts) {
    for (const [source, destination] of DEFAUTS) {
      if (!def.champs.some((c) => c.cle === destination) || estVide(cible[source])) continue;
      const actuelle = resultat[destination];
      if (estVide(actuelle) || actuelle === defauts[destination]) resultat[destination] = String(cible[source]).trim();
    }
  }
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
