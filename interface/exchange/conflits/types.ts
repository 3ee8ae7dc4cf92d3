// A record changed on two sides at once, waiting in the root's in-memory queue for the user's choice.
import type { Valeurs } from '../../data/modele/types';

export type SourceConflit = 'paquet' | 'wifi';
export type ChoixConflit = 'local' | 'distant';

export interface Conflit {
  table: string;
  id: string;
  /** This side's version of the record. */
  local: Valeurs;
  /** The package's record, or the principal's current record returned with a refused change. */
  distant: Valeurs;
  source: SourceConflit;
}

/** A record's version; missing or unreadable counts as 1, the version every record starts at. */
export function versionDe(f: Valeurs | undefined): number {
  const v = f?.version_enregistrement;
  return typeof v === 'number' && Number.isFinite(v) ? v : 1;
}
