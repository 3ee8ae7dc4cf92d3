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
  /** On a staff phone: the account whose change was refused. Its local version is the only copy, so it is shown
   *  and settled under that account alone, and waits while another account uses the phone. */
  compte?: string;
}

/** Whether the signed-in person may see and settle a conflict: their own, or one raised under no account. */
export const estDuCompte = (c: Conflit, compte: string | undefined): boolean => c.compte === undefined || c.compte === compte;

/** A record's version; missing or unreadable counts as 1, the version every record starts at. */
export function versionDe(f: Valeurs | undefined): number {
  const v = f?.version_enregistrement;
  return typeof v === 'number' && Number.isFinite(v) ? v : 1;
}
