// Rules of the form's values: a change (with the reference auto-fill), the computed values that are shown,
// validated and saved, and the record that goes to the save path.
import { recalculer } from '../../data/modele/valeurs.ts';
import { appliquerSaisieReference } from '../../data/modele/reference.ts';
import type { DefinitionModule, Valeurs } from '../../data/modele/types.ts';

/** New form values after `cle` took `valeur`; a reference field may bring the referenced unit price with it. */
export function changerValeur(def: DefinitionModule, valeurs: Valeurs, cle: string, valeur: unknown, referencees: readonly Valeurs[] = []): Valeurs {
  const champ = def.champs.find((c) => c.cle === cle);
  if (champ?.type === 'reference' && typeof valeur === 'string') {
    const trouve = appliquerSaisieReference(def, valeurs, cle, valeur.trim(), referencees);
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
