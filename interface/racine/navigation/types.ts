import type { CleEcran } from '../ecrans/descripteurs';

export type { CleEcran } from '../ecrans/descripteurs';

/** One step of the navigation history. */
export interface EntreeNavigation {
  ecran: CleEcran;
  moduleId?: string;
  sousRubrique?: string;
}

/** An action held back by the unsaved-changes dialog, kept as data so it can be replayed after confirmation. */
export type IntentionNavigation = { type: 'ecran'; ecran: CleEcran; reinitialiser?: boolean } | { type: 'module'; moduleId: string };
