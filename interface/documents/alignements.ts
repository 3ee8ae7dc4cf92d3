// Per-module alignment and spacing of table cells, chosen on screen and carried into every document built after.
// Stored for the device under one key, keyed by module id; every value is checked when read, so a hand-edited or
// older object can only lose entries, never break a table.
import type { TypeChamp } from '../data/modele/types';
import type { StockageCles } from '../kit/stockage';
import type { AlignementCellule, AlignementH, AlignementV, Densite } from './modele';

export const CLE_ALIGNEMENTS = 'korval-table-align-v1';
export const LIGNE_ENTETE = '__header__';

export interface ReglagesAlignement {
  densiteGlobale: Densite;
  /** By field key. */
  colonnes: Record<string, AlignementCellule>;
  /** By record id + "::" + field key (headings use the record id "__header__"). */
  cellules: Record<string, AlignementCellule>;
}

export type ReglagesParModule = Record<string, ReglagesAlignement>;

export const reglagesParDefaut = (): ReglagesAlignement => ({ densiteGlobale: 'normal', colonnes: {}, cellules: {} });

const H: readonly AlignementH[] = ['left', 'center', 'right'];
const V: readonly AlignementV[] = ['top', 'middle', 'bottom'];
const DENSITES: readonly Densite[] = ['compact', 'normal', 'confort'];

export const estDensite = (v: unknown): v is Densite => DENSITES.includes(v as Densite);

const estObjet = (v: unknown): v is Record<string, unknown> => !!v && typeof v === 'object' && !Array.isArray(v);

function validerCellule(v: unknown): AlignementCellule | null {
  if (!estObjet(v)) return null;
  const a: AlignementCellule = {};
  if (H.includes(v.h as AlignementH)) a.h = v.h as AlignementH;
  if (V.includes(v.v as AlignementV)) a.v = v.v as AlignementV;
  if (estDensite(v.pad)) a.pad = v.pad;
  return Object.keys(a).length > 0 ? a : null;
}

function validerEntrees(v: unknown): Record<string, AlignementCellule> {
  const resultat: Record<string, AlignementCellule> = {};
  if (!estObjet(v)) return resultat;
  for (const [cle, brut] of Object.entries(v)) {
    const a = validerCellule(brut);
    if (a) resultat[cle] = a;
  }
  return resultat;
}

export function validerReglages(v: unknown): ReglagesAlignement {
  if (!estObjet(v)) return reglagesParDefaut();
  return {
    densiteGlobale: estDensite(v.densiteGlobale) ? v.densiteGlobale : 'normal',
    colonnes: validerEntrees(v.colonnes),
    cellules: validerEntrees(v.cellules),
  };
}

export function lireAlignements(stockage: StockageCles | null): ReglagesParModule {
  let brut: unknown;
  try {
    const texte = stockage?.getItem(CLE_ALIGNEMENTS);
    brut = texte ? JSON.parse(texte) : null;
  } catch {
    return {};
  }
  if (!estObjet(brut)) return {};
  return Object.fromEntries(Object.entries(brut).map(([id, r]) => [id, validerReglages(r)]));
}

export function reglagesDuModule(stockage: StockageCles | null, moduleId: string): ReglagesAlignement {
  return lireAlignements(stockage)[moduleId] ?? reglagesParDefaut();
}

/** Writes the module's settings back into the whole object; a failed write is ignored. */
export function ecrireReglagesModule(stockage: StockageCles | null, moduleId: string, r: ReglagesAlignement): void {
  try {
    stockage?.setItem(CLE_ALIGNEMENTS, JSON.stringify({ ...lireAlignements(stockage), [moduleId]: r }));
  } catch {
    // The settings keep applying on this page; they are just not remembered.
  }
}

const DROITE_CALCULE = [
  'total',
  'reste',
  'valeur',
  'montant',
  'cout',
  'recette',
  'solde',
  'net',
  'brut',
  'prix',
  'part',
  'ecart',
  'arriere',
  'avance',
  'moyenne',
  'note',
  'taux',
  'qte',
  'quantite',
  'nb',
  'nombre',
];
const DROITE_AUTRE = [
  'montant',
  'prix',
  'total',
  'reste',
  'solde',
  'tarif',
  'cout',
  'recette',
  'salaire',
  'frais',
  'ecolage',
  'acompte',
  'versement',
  'qte',
  'quantite',
  'moyenne',
];
const DEBUTS_CENTRE = ['code', 'ref', 'reference', 'numero', 'num', 'matricule', 'immatriculation', 'prefixe', 'identifiant'];

/** Numbers to the right, references, dates and statuses centred, other texts to the left. */
export function alignementParDefaut(cle: string, type: TypeChamp | undefined): AlignementH {
  const k = cle.toLowerCase();
  if (type === 'montant' || type === 'decimal' || type === 'entier') return 'right';
  if (type === 'calcule' ? DROITE_CALCULE.some((f) => k.includes(f)) : DROITE_AUTRE.some((f) => k.includes(f))) return 'right';
  if (type === 'date' || type === 'statut') return 'center';
  if (DEBUTS_CENTRE.some((d) => k.startsWith(d)) || /^id(?![a-z])/.test(k)) return 'center';
  if (['date', 'statut', 'etat'].some((f) => k.includes(f))) return 'center';
  return 'left';
}

export const cleCellule = (idLigne: string, cle: string) => `${idLigne}::${cle}`;

export function alignementResolu(
  r: ReglagesAlignement,
  idLigne: string,
  cle: string,
  type: TypeChamp | undefined,
): Required<AlignementCellule> {
  const cellule = r.cellules[cleCellule(idLigne, cle)] ?? {};
  const colonne = r.colonnes[cle] ?? {};
  return {
    h: cellule.h ?? colonne.h ?? alignementParDefaut(cle, type),
    v: cellule.v ?? colonne.v ?? 'middle',
    pad: cellule.pad ?? colonne.pad ?? r.densiteGlobale ?? 'normal',
  };
}

/**
 * Resolution for a whole table at once: the defaults are worked out once per column, and cells without an entry
 * of their own share their column's answer, so a statement of thousands of rows stays cheap to describe and to
 * hand to the generator's thread.
 */
export function resolveurTableau(r: ReglagesAlignement, colonnes: readonly { cle: string; type?: TypeChamp }[]) {
  const parColonne = colonnes.map((c) => alignementResolu(r, '\u0000', c.cle, c.type));
  const aucuneCellule = Object.keys(r.cellules).length === 0;
  return (idLigne: string, indexColonne: number): Required<AlignementCellule> => {
    const c = colonnes[indexColonne];
    if (aucuneCellule || !r.cellules[cleCellule(idLigne, c.cle)]) return parColonne[indexColonne];
    return alignementResolu(r, idLigne, c.cle, c.type);
  };
}

export function nombrePersonnalisations(r: ReglagesAlignement): number {
  return Object.keys(r.cellules).length + Object.keys(r.colonnes).length + (r.densiteGlobale !== 'normal' ? 1 : 0);
}

export type Portee = 'cellule' | 'colonne';

/** The selected cell of the table: a record id (or "__header__") and a field key. */
export interface CibleAlignement {
  idLigne: string;
  cle: string;
}

/**
 * One choice of the alignment bar. Horizontal and vertical choices need a target (without one nothing changes);
 * a spacing choice without a target sets the module's overall density.
 */
export function appliquerChoix(
  r: ReglagesAlignement,
  cible: CibleAlignement | null,
  portee: Portee,
  choix: AlignementCellule,
): ReglagesAlignement {
  if (!cible) {
    return choix.pad && choix.h === undefined && choix.v === undefined ? { ...r, densiteGlobale: choix.pad } : r;
  }
  if (portee === 'colonne') return { ...r, colonnes: { ...r.colonnes, [cible.cle]: { ...r.colonnes[cible.cle], ...choix } } };
  const cle = cleCellule(cible.idLigne, cible.cle);
  return { ...r, cellules: { ...r.cellules, [cle]: { ...r.cellules[cle], ...choix } } };
}
