// "Dupliquer": the values of a new record made from an existing one. It takes a fresh reference from the module's
// own numbering and goes back to the first status of its life cycle; its dates are emptied so that last season's
// day is never kept by mistake; everything else the user typed is kept. Calculated fields are recomputed on save.
// A quote's paid amount belongs to the receipts of the event it was copied from: the copy starts with nothing paid.
import type { DefinitionModule, Valeurs } from '../../data/modele/types';
import { valeursParDefaut } from '../../data/modele/valeurs';
import { TABLE_EVENEMENTS } from '../../data/store/paiements';

export function valeursDuplication(def: DefinitionModule, fiche: Valeurs, maintenant: Date = new Date()): Valeurs {
  const neuves = valeursParDefaut(def, maintenant);
  const v: Valeurs = {};
  for (const champ of def.champs) {
    if (champ.type === 'calcule') continue;
    if (champ.type === 'date') v[champ.cle] = '';
    else if (champ.type === 'statut' || champ.auto) v[champ.cle] = neuves[champ.cle];
    else if (def.table === TABLE_EVENEMENTS && champ.cle === 'montant_verse') v[champ.cle] = 0;
    else v[champ.cle] = fiche[champ.cle] ?? '';
  }
  return v;
}
