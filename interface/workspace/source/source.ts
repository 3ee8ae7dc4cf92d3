// The one seam through which the workspace reads and writes records. The principal (and training mode) use the
// local database; a collaborator's browser plugs in a source that reads the received snapshot and sends
// mutations. Every operation answers a value; none throws.
import type { Fiche, Valeurs } from '../../data/modele/types';

export type ResultatEnregistrement =
  | { ok: true; fiche: Fiche; message?: string }
  | { ok: false; message?: string; /** the record changed elsewhere meanwhile: the conflict window takes over */ conflit?: boolean };

export interface ResultatSuppression {
  ok: boolean;
  /** Ids actually deleted, in request order (a remote loop may stop half-way). */
  supprimes: string[];
  message?: string;
}

export interface SourceFiches {
  /** Records of the current mode, latest change first. */
  lire(table: string): Promise<Fiche[]>;
  /**
   * The same records, for screens that only read them (module lists, event file, planning): the source may answer
   * from what it already holds, never from anything older than the last change. The array and its records are
   * shared: never change them. While the table has not changed, the same array comes back, so what a screen
   * derived from it (sorted lists, search texts, figures) still holds. A source without it is read with `lire`.
   */
  lireConsultation?(table: string): Promise<readonly Fiche[]>;
  enregistrer(table: string, valeurs: Valeurs, versionBase?: number): Promise<ResultatEnregistrement>;
  supprimer(table: string, ids: readonly string[]): Promise<ResultatSuppression>;
}

/** Latest change first, by plain comparison of the ISO timestamps. */
export function ordonnerParModification<T extends { modifie_le?: unknown }>(fiches: T[]): T[] {
  return fiches.sort((a, b) => {
    const x = String(a.modifie_le ?? '');
    const y = String(b.modifie_le ?? '');
    return x < y ? 1 : x > y ? -1 : 0;
  });
}

const ordonnees = new WeakMap<readonly Fiche[], readonly Fiche[]>();

/** As ordonnerParModification for a list that never changes: its ordered copy is made once, then shared. */
export function ordreParModificationGarde(fiches: readonly Fiche[]): readonly Fiche[] {
  let ordre = ordonnees.get(fiches);
  if (!ordre) ordonnees.set(fiches, (ordre = ordonnerParModification([...fiches])));
  return ordre;
}

export function texteEchec(e: unknown): string {
  if (typeof e === 'string') return e;
  if (e instanceof Error) return e.message;
  return String(e);
}
