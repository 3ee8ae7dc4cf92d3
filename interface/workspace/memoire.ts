// Per-module list context (search, filter, sort, scroll), kept in memory for the life of the page so that coming
// back to a module finds the list as it was left; a reload forgets it on purpose.
import type { DefinitionModule } from '../data/modele/types';
import { FILTRE_TOUS } from './liste/recherche';
import type { SensTri } from './liste/tri';

export interface MemoireVue {
  recherche: string;
  filtre: string;
  triColonne: string;
  triSens: SensTri;
  defilement: number;
}

const memoires = new Map<string, MemoireVue>();

export function memoireParDefaut(def: Pick<DefinitionModule, 'triDefaut'>): MemoireVue {
  return {
    recherche: '',
    filtre: FILTRE_TOUS,
    triColonne: def.triDefaut?.colonne ?? '',
    triSens: def.triDefaut?.sens ?? 'desc',
    defilement: 0,
  };
}

export function lireMemoire(def: Pick<DefinitionModule, 'id' | 'triDefaut'>): MemoireVue {
  return memoires.get(def.id) ?? memoireParDefaut(def);
}

export function ecrireMemoire(moduleId: string, m: Partial<MemoireVue>, def: Pick<DefinitionModule, 'id' | 'triDefaut'>): void {
  memoires.set(moduleId, { ...lireMemoire(def), ...m });
}

const fichesDemandees = new Map<string, string>();

/** Another screen (event file, planning) opens a module on one record's sheet rather than on its list. */
export function demanderFiche(moduleId: string, id: string): void {
  fichesDemandees.set(moduleId, id);
}

export function prendreFicheDemandee(moduleId: string): string | undefined {
  const id = fichesDemandees.get(moduleId);
  fichesDemandees.delete(moduleId);
  return id;
}
