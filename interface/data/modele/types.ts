// Shapes shared by everything that walks the module definitions: the record workspace, the store, documents,
// exchanges and training never name a module; they read these descriptions.

/** A record's field values keyed by field key (the envelope may ride along). */
export type Valeurs = Record<string, unknown>;

export type TypeChamp = 'texte' | 'textarea' | 'select' | 'statut' | 'date' | 'entier' | 'montant' | 'decimal' | 'calcule' | 'reference';

export interface DefinitionChamp {
  cle: string;
  libelle: string;
  type: TypeChamp;
  obligatoire?: boolean;
  court?: boolean;
  /** Value proposed when a new record is started (never when an existing one is saved again). */
  auto?: () => unknown;
  options?: readonly string[];
  /** Option a new record starts with when it is not the first of the list (the list order stays as stored data knows it). */
  initiale?: string;
  /** Formula of a `calcule` field over the record's values. */
  calcule?: (valeurs: Valeurs) => number;
  /** Table of the module whose records a `reference` field names. */
  reference?: string;
  afficheSi?: (valeurs: Valeurs) => boolean;
}

interface IndicateurCommun {
  libelle: string;
  estMontant?: boolean;
  unite?: string;
}

/**
 * A figure over the displayed records: the sum of what each one adds (`terme`), or a figure derived from those
 * listed before it (`deduit`, given their values in order).
 */
export type DefinitionIndicateur =
  (IndicateurCommun & { terme: (f: Valeurs) => number }) | (IndicateurCommun & { deduit: (precedents: readonly number[]) => number });

export interface DefinitionDocument {
  id: string;
  nom: string;
  format: 'A4';
  signable: boolean;
}

export interface TriDefaut {
  colonne: string;
  sens: 'asc' | 'desc';
}

/** Records that need attention (stock at or under its threshold): marked in lists and sheets, found by a filter. */
export interface AlerteModule {
  /** Status the filter of that name and the form's suggestion stand for. */
  statut: string;
  /** Indicator that counts these records: clicking it applies the filter. */
  indicateur: string;
  /** Quantity field shown with its unit, and the field holding the unit. */
  quantite: string;
  unite: string;
  estEnAlerte(valeurs: Valeurs): boolean;
}

export interface DefinitionModule {
  id: string;
  nom: string;
  nomCourt?: string;
  icone: string;
  table: string;
  objetCentral: string;
  champs: readonly DefinitionChamp[];
  colonnes: readonly string[];
  triDefaut: TriDefaut;
  indicateurs: readonly DefinitionIndicateur[];
  documents: readonly DefinitionDocument[];
  parametres: readonly unknown[];
  /** Field values only: no envelope, no calculated field. */
  exemples: readonly Valeurs[];
  alerte?: AlerteModule;
}

/** Bookkeeping that every stored module record carries beside its field values. */
export interface Enveloppe {
  id: string;
  op_uuid: string;
  version_enregistrement: number;
  cree_le: string;
  modifie_le: string;
  est_exemple: boolean;
  est_formation: boolean;
}

/** A stored module record: field values plus the envelope. */
export type Fiche = Valeurs & Enveloppe;

export interface Tombstone {
  table: string;
  id: string;
  deleted_at: string;
  deleted_by: string;
}

export interface EntreeJournal {
  id: string;
  horodatage: string;
  utilisateur: string;
  action: string;
  cible: string;
  details: string;
  hash_precedent: string;
  hash_courant: string;
}

export interface ResultatVerification {
  intact: boolean;
  total: number;
  anomalieIndex?: number;
}

/** Rows of the key-value tables `parametres` and `meta`. */
export interface LigneCle {
  cle: string;
  valeur: unknown;
}
