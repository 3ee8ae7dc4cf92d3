// What changed between what the server holds from us and what this device holds now: the records (and tombstones)
// to send again, and the ids to take out. Texts are compared, so a record read again unchanged is not sent.
import type { FichesJson } from './lectureTable';

export interface Ecart {
  /** JSON texts of the records to put in place (new or changed). */
  fiches: string[];
  /** Ids to take out of the server's copy (deleted here, or now in training mode). */
  retirees: string[];
}

/** `forcees`: ids to send whatever the comparison says (the server's copy of them may differ from what we sent). */
export function ecartFiches(publiees: FichesJson, actuelles: FichesJson, forcees: Iterable<string> = []): Ecart {
  const ecart: Ecart = { fiches: [], retirees: [] };
  const vues = new Set<string>();
  for (const [id, json] of actuelles) {
    if (publiees.get(id) !== json) {
      ecart.fiches.push(json);
      vues.add(id);
    }
  }
  for (const id of publiees.keys()) if (!actuelles.has(id)) ecart.retirees.push(id);
  for (const id of forcees) {
    if (vues.has(id)) continue;
    const json = actuelles.get(id);
    if (json !== undefined) ecart.fiches.push(json);
    else if (!publiees.has(id)) ecart.retirees.push(id);
  }
  return ecart;
}

export const estVide = (e: Ecart): boolean => e.fiches.length === 0 && e.retirees.length === 0;
