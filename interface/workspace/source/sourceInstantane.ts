// Reading side of a collaborator's browser: the tables of the snapshot received from the principal. Writes are
// mutations sent to the principal; the collaboration client provides them, and until it does they are refused.
import type { Fiche } from '../../data/modele/types';
import { ordonnerParModification, type SourceFiches } from './source';

export type EcrituresDistantes = Pick<SourceFiches, 'enregistrer' | 'supprimer'>;

const REFUS: EcrituresDistantes = {
  enregistrer: async () => ({ ok: false, message: "Enregistrement refusé par l'appareil maître." }),
  supprimer: async () => ({ ok: false, supprimes: [], message: "Suppression refusée par l'appareil maître." }),
};

export function sourceInstantane(tables: Readonly<Record<string, unknown>>, ecritures: EcrituresDistantes | null): Required<SourceFiches> {
  const lire = async (table: string): Promise<Fiche[]> => {
    const lignes = tables[table];
    if (!Array.isArray(lignes)) return [];
    const fiches = lignes.filter(
      (l): l is Fiche => !!l && typeof l === 'object' && (l as { est_formation?: unknown }).est_formation !== true,
    );
    return ordonnerParModification([...fiches]);
  };
  // The snapshot is already in memory: reading it is the cheap path.
  return { lire, lireConsultation: lire, ...(ecritures ?? REFUS) };
}
