// Checks made before a record is saved. At most one message per field, in definition order.
import { verifierDateComplete } from '../formats/dates';
import { estVide, nombre } from './nombres';
import type { DefinitionChamp, DefinitionModule, Valeurs } from './types';

export const messageObligatoire = (libelle: string) => `Le champ « ${libelle} » est obligatoire.`;
export const messageNegatif = (libelle: string) => `Le champ « ${libelle} » ne peut pas être négatif.`;

const estAffiche = (champ: DefinitionChamp, valeurs: Valeurs) => !champ.afficheSi || champ.afficheSi(valeurs);

function estNegatif(valeur: unknown): boolean {
  if (estVide(valeur)) return false;
  return nombre(valeur) < 0;
}

/** The one message of a field, or undefined; `date` messages come without the label. */
export function verifierChamp(champ: DefinitionChamp, valeur: unknown): string | undefined {
  if (champ.obligatoire && estVide(valeur)) return messageObligatoire(champ.libelle);
  if (champ.type === 'date' && !estVide(valeur)) {
    const r = verifierDateComplete(String(valeur));
    if (!r.ok) return r.message;
  }
  if ((champ.type === 'entier' || champ.type === 'montant') && estNegatif(valeur)) return messageNegatif(champ.libelle);
  return undefined;
}

/** Messages keyed by field key; an empty object means the record may be saved. */
export function validerFiche(def: DefinitionModule, valeurs: Valeurs): Record<string, string> {
  const erreurs: Record<string, string> = {};
  for (const champ of def.champs) {
    if (!estAffiche(champ, valeurs)) continue;
    const m = verifierChamp(champ, valeurs[champ.cle]);
    if (m !== undefined) erreurs[champ.cle] = m;
  }
  return erreurs;
}

/** Quick creation shows only the first message; a date message is prefixed with the field's label. */
export function premierMessageCreationRapide(def: DefinitionModule, valeurs: Valeurs): string | undefined {
  for (const champ of def.champs) {
    if (!estAffiche(champ, valeurs)) continue;
    const m = verifierChamp(champ, valeurs[champ.cle]);
    if (m === undefined) continue;
    const estDate = champ.type === 'date' && !(champ.obligatoire && estVide(valeurs[champ.cle]));
    return estDate ? `${champ.libelle} : ${m}` : m;
  }
  return undefined;
}
