// Remembered orientation of each kind of document, for this device. One object under one key; anything missing,
// invalid or unreadable takes the recommended orientation of its kind, and a failed write is simply forgotten.
import type { StockageCles } from '../kit/stockage';
import type { Orientation } from './modele';

export const CLE_ORIENTATIONS = 'korval-doc-orientation-v1';

export type TypeDocument = 'fiche' | 'liste' | 'vierge' | 'contrat';

export interface Orientations {
  fiche: Orientation;
  liste: Orientation;
  vierge: Orientation;
  contrat: Orientation;
  /** The last orientation chosen for any kind. */
  derniere: Orientation;
}

export const ORIENTATIONS_RECOMMANDEES: Readonly<Orientations> = Object.freeze({
  fiche: 'portrait',
  liste: 'landscape',
  vierge: 'landscape',
  contrat: 'portrait',
  derniere: 'portrait',
});

const estOrientation = (v: unknown): v is Orientation => v === 'portrait' || v === 'landscape';

export function lireOrientations(stockage: StockageCles | null): Orientations {
  const resultat: Orientations = { ...ORIENTATIONS_RECOMMANDEES };
  let brut: unknown;
  try {
    const texte = stockage?.getItem(CLE_ORIENTATIONS);
    brut = texte ? JSON.parse(texte) : null;
  } catch {
    return resultat;
  }
  if (!brut || typeof brut !== 'object' || Array.isArray(brut)) return resultat;
  for (const cle of Object.keys(resultat) as (keyof Orientations)[]) {
    const v = (brut as Record<string, unknown>)[cle];
    if (estOrientation(v)) resultat[cle] = v;
  }
  return resultat;
}

/** Stores the kind's orientation and `derniere` together; answers the new object either way. */
export function choisirOrientation(stockage: StockageCles | null, type: TypeDocument, orientation: Orientation): Orientations {
  const nouvelles = { ...lireOrientations(stockage), [type]: orientation, derniere: orientation };
  try {
    stockage?.setItem(CLE_ORIENTATIONS, JSON.stringify(nouvelles));
  } catch {
    // Full or refused storage: the choice holds for this page only.
  }
  return nouvelles;
}

/** Forgets every choice: the recommendations apply again. */
export function retablirOrientations(stockage: (StockageCles & { removeItem?(cle: string): void }) | null): Orientations {
  try {
    stockage?.removeItem?.(CLE_ORIENTATIONS);
  } catch {
    // Nothing more to do: reading falls back to the recommendations anyway when the text is unusable.
  }
  return { ...ORIENTATIONS_RECOMMANDEES };
}
