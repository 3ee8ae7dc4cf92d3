// Reading side of a collaborator's browser: the tables of the snapshot received from the principal. Writes are
// mutations sent to the principal; the collaboration client provides them, and until it does they are refused.
import type { Fiche } from '../../data/modele/types';
import { ordreParModificationGarde, type SourceFiches } from './source';

export type EcrituresDistantes = Pick<SourceFiches, 'enregistrer' | 'supprimer'>;

const REFUS: EcrituresDistantes = {
  enregistrer: async () => ({ ok: false, message: "Enregistrement refusé par l'appareil maître." }),
  supprimer: async () => ({ ok: false, supprimes: [], message: "Suppression refusée par l'appareil maître." }),
};

const VIDE: readonly Fiche[] = [];

// Per received table: its records in order. A change laid over the tables replaces the arrays it touches and keeps
// the others, so the lists of untouched modules keep what was derived from them.
const lues = new WeakMap<readonly unknown[], readonly Fiche[]>();

function lireTable(lignes: unknown): readonly Fiche[] {
  if (!Array.isArray(lignes)) return VIDE;
  let fiches = lues.get(lignes);
  if (!fiches) {
    const retenues = lignes.filter(
      (l): l is Fiche => !!l && typeof l === 'object' && (l as { est_formation?: unknown }).est_formation !== true,
    );
    lues.set(lignes, (fiches = ordreParModificationGarde(retenues)));
  }
  return fiches;
}

export function sourceInstantane(tables: Readonly<Record<string, unknown>>, ecritures: EcrituresDistantes | null): Required<SourceFiches> {
  // The snapshot is already in memory: reading it is the cheap path.
  return {
    lire: async (table) => [...lireTable(tables[table])],
    lireConsultation: async (table) => lireTable(tables[table]),
    ...(ecritures ?? REFUS),
  };
}
