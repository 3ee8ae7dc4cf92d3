// Rules of the form's values: a change (with the reference auto-fill), the computed values that are shown,
// validated and saved, and the record that goes to the save path.
import { grouperChiffres, PLUS_GRAND_NOMBRE } from '../../data/formats/montants';
import { recalculer } from '../../data/modele/valeurs';
import { appliquerSaisieReference } from '../../data/modele/reference';
import type { DefinitionModule, Valeurs } from '../../data/modele/types';

/**
 * New form values after `cle` took `valeur`; a reference field may bring the referenced unit price with it and, in a
 * record being created (`defauts`: the values it started with), the referenced event's date, client and place.
 */
export function changerValeur(
  def: DefinitionModule,
  valeurs: Valeurs,
  cle: string,
  valeur: unknown,
  referencees: readonly Valeurs[] = [],
  defauts?: Valeurs,
): Valeurs {
  const champ = def.champs.find((c) => c.cle === cle);
  if (champ?.type === 'reference' && typeof valeur === 'string') {
    const trouve = appliquerSaisieReference(def, valeurs, cle, valeur.trim(), referencees, defauts);
    return { ...trouve, [cle]: valeur };
  }
  return { ...valeurs, [cle]: valeur };
}

/** The values as displayed and saved: every calculated field recomputed. */
export function valeursCalculees(def: DefinitionModule, valeurs: Valeurs): Valeurs {
  return recalculer(def, valeurs);
}

/** The record handed to the save path: computed values, never a sample, with the edited id in edition. */
export function ficheAEnregistrer(def: DefinitionModule, valeurs: Valeurs, idEdite: string | null): Valeurs {
  const fiche: Valeurs = { ...valeursCalculees(def, valeurs), est_exemple: false };
  if (idEdite !== null) fiche.id = idEdite;
  else delete fiche.id;
  return fiche;
}

export const messageNombreInexact = (libelle: string) =>
  `Le champ « ${libelle} » dépasse ${grouperChiffres(String(PLUS_GRAND_NOMBRE))} : ce nombre ne peut pas être enregistré exactement.`;

/**
 * Numbers past exact storage, by field key. The boxes already refuse them as typed, but a total computed from two
 * accepted numbers, or a value brought by an import, can still pass the limit and would be saved slightly wrong.
 */
export function nombresInexacts(def: DefinitionModule, calculees: Valeurs): Record<string, string> {
  const erreurs: Record<string, string> = {};
  for (const champ of def.champs) {
    const v = calculees[champ.cle];
    if (typeof v === 'number' && Math.abs(v) > PLUS_GRAND_NOMBRE) erreurs[champ.cle] = messageNombreInexact(champ.libelle);
  }
  return erreurs;
}
