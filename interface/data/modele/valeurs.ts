// Values of a new record and the calculated fields of a record.
import { aujourdhui } from '../formats/dates';
import type { DefinitionModule, Valeurs } from './types';

/** Values of a new record: `auto`, else today for dates, else the initial option (the first unless named), else the empty text. */
export function valeursParDefaut(def: DefinitionModule, maintenant: Date = new Date()): Valeurs {
  const valeurs: Valeurs = {};
  for (const champ of def.champs) {
    if (champ.auto) valeurs[champ.cle] = champ.auto();
    else if (champ.type === 'date') valeurs[champ.cle] = aujourdhui(maintenant);
    else if ((champ.type === 'statut' || champ.type === 'select') && champ.options && champ.options.length > 0)
      valeurs[champ.cle] = champ.initiale ?? champ.options[0];
    else valeurs[champ.cle] = '';
  }
  return valeurs;
}

/** Overlays a saved form draft: every draft value present and not the empty text wins. */
export function appliquerBrouillon(valeurs: Valeurs, brouillon: Valeurs | null | undefined): Valeurs {
  const resultat = { ...valeurs };
  if (!brouillon) return resultat;
  for (const [cle, v] of Object.entries(brouillon)) if (v !== undefined && v !== null && v !== '') resultat[cle] = v;
  return resultat;
}

/**
 * Recomputes every `calcule` field in definition order over one values object, so that a calculated field
 * placed later reads the fresh value of an earlier one. Returns a new object.
 */
export function recalculer(def: DefinitionModule, valeurs: Valeurs): Valeurs {
  const resultat = { ...valeurs };
  for (const champ of def.champs) if (champ.type === 'calcule' && champ.calcule) resultat[champ.cle] = champ.calcule(resultat);
  return resultat;
}
