// Pure rules of the chained audit journal.
import type { EntreeJournal } from '../modele/types';

export const EMPREINTE_ZERO = '0'.repeat(64);

type Champs = Pick<EntreeJournal, 'hash_precedent' | 'horodatage' | 'utilisateur' | 'action' | 'cible' | 'details'>;

/** The text that an entry's digest covers: six fields joined by "|", no escaping, no bar at either end. */
export function texteChaine(e: Champs): string {
  return [e.hash_precedent, e.horodatage, e.utilisateur, e.action, e.cible, e.details].map((v) => String(v ?? '')).join('|');
}

/**
 * Time stamp of a new entry: the current time, or one millisecond after the latest entry when the clock has not
 * moved past it (two appends in the same millisecond, or a clock set back). Ordering by `horodatage` is then
 * exactly append order, which is what the chain needs to verify.
 */
export function horodatageSuivant(maintenant: Date, dernier: string | undefined): string {
  const precedent = dernier === undefined ? NaN : Date.parse(dernier);
  const t = Number.isFinite(precedent) && precedent >= maintenant.getTime() ? precedent + 1 : maintenant.getTime();
  return new Date(t).toISOString();
}

/** "2026-12-01 12:33:14": the journal screen's time column. */
export function horodatageAffiche(horodatage: string): string {
  return horodatage.replace('T', ' ').slice(0, 19);
}

export function messageVerification(r: { intact: boolean; total: number; anomalieIndex?: number }): string {
  return r.intact ? `Chaîne SHA-256 intacte (${r.total} entrées).` : `Anomalie détectée à l'index ${r.anomalieIndex}.`;
}
