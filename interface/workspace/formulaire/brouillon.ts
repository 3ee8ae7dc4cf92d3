// Drafts of unfinished creations, in local storage so that typed work survives a reload or a closed window:
// "korval-draft-{module}-op" for real records, "korval-draft-{module}-form" in training mode. Only raw values are
// kept (calculated fields are recomputed on opening). An unreadable draft reads as none; a draft that cannot be
// written is skipped without a word, as typing must never fail because of storage.
import { appliquerBrouillon, valeursParDefaut } from '../../data/modele/valeurs';
import type { DefinitionModule, Valeurs } from '../../data/modele/types';

export interface StockageBrouillon {
  getItem(cle: string): string | null;
  setItem(cle: string, valeur: string): void;
  removeItem(cle: string): void;
}

/** Envelope keys never come from a draft: a stray `id` would turn a creation into an overwrite. */
const ENVELOPPE = ['id', 'op_uuid', 'version_enregistrement', 'cree_le', 'modifie_le', 'est_exemple', 'est_formation'];

export function cleBrouillon(moduleId: string, formation: boolean): string {
  return `korval-draft-${moduleId}-${formation ? 'form' : 'op'}`;
}

export function lireBrouillon(stockage: StockageBrouillon | null, cle: string): Valeurs {
  try {
    const brut = stockage?.getItem(cle);
    if (!brut) return {};
    const v: unknown = JSON.parse(brut);
    if (!v || typeof v !== 'object' || Array.isArray(v)) return {};
    const propre: Valeurs = {};
    for (const [k, x] of Object.entries(v as Valeurs)) if (!ENVELOPPE.includes(k)) propre[k] = x;
    return propre;
  } catch {
    return {};
  }
}

export function ecrireBrouillon(stockage: StockageBrouillon | null, cle: string, def: DefinitionModule, valeurs: Valeurs): void {
  const brut: Valeurs = {};
  for (const champ of def.champs) if (champ.type !== 'calcule' && champ.cle in valeurs) brut[champ.cle] = valeurs[champ.cle];
  try {
    stockage?.setItem(cle, JSON.stringify(brut));
  } catch {
    /* full or refused storage: the form keeps working without a draft */
  }
}

export function supprimerBrouillon(stockage: StockageBrouillon | null, cle: string): void {
  try {
    stockage?.removeItem(cle);
  } catch {
    /* nothing to remove when storage is unavailable */
  }
}

/** Values of a new record: the draft's, with defaults (fresh reference numbers, today) where it holds nothing. */
export function valeursCreation(def: DefinitionModule, brouillon: Valeurs, maintenant: Date = new Date()): Valeurs {
  return appliquerBrouillon(valeursParDefaut(def, maintenant), brouillon);
}
