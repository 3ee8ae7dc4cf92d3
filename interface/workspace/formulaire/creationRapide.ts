// Which fields the quick-creation dialog shows. The first six plain fields of the referenced module alone cannot
// make a valid event (its place, guests, price and deposit are required and come later), so the dialog also shows
// every required field that has no default of its own: a referenced record can always be created from it.
import { premierMessageCreationRapide } from '../../data/modele/validation';
import { recalculer, valeursParDefaut } from '../../data/modele/valeurs';
import type { DefinitionChamp, DefinitionModule, Valeurs } from '../../data/modele/types';
import { nombresInexacts } from './saisie';

const estSaisissable = (c: DefinitionChamp) => c.type !== 'calcule' && c.type !== 'textarea';

export function champsCreationRapide(def: DefinitionModule, defauts: Valeurs): DefinitionChamp[] {
  const premiers = new Set(
    def.champs
      .filter(estSaisissable)
      .slice(0, 6)
      .map((c) => c.cle),
  );
  const sansDefaut = (c: DefinitionChamp) => {
    const v = defauts[c.cle];
    return v === undefined || v === null || String(v).trim() === '';
  };
  return def.champs.filter((c) => estSaisissable(c) && (premiers.has(c.cle) || (c.obligatoire === true && sansDefaut(c))));
}

export function valeursCreationRapide(def: DefinitionModule): Valeurs {
  return valeursParDefaut(def);
}

/** The record to store, or the one message to show. */
export function preparerCreationRapide(
  def: DefinitionModule,
  valeurs: Valeurs,
): { ok: true; fiche: Valeurs } | { ok: false; message: string } {
  const calculees = recalculer(def, valeurs);
  const message = premierMessageCreationRapide(def, calculees) ?? Object.values(nombresInexacts(def, calculees))[0];
  if (message !== undefined) return { ok: false, message };
  return { ok: true, fiche: { ...calculees, est_exemple: false } };
}
