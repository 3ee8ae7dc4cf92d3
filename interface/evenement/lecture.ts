// How the event file and the planning read what records hold. Stored values may come from a restore, a package or
// a collaborator and be malformed: an unreadable amount or date never counts as 0 or as some other day, it is
// reported so the view can list the record apart and keep it out of its sums.
import { verifierDateComplete } from '../data/formats/dates';
import { lireNombreStocke } from '../data/formats/montants';
import { estVide } from '../data/modele/nombres';

export const STATUT_ANNULE = 'Annulée';

/** A missing amount counts as 0, as in every sum of the modules; undefined means unreadable. */
export function lireMontant(v: unknown): number | undefined {
  if (estVide(v)) return 0;
  if (typeof v !== 'number' && typeof v !== 'string') return undefined;
  return lireNombreStocke(v);
}

/** "AAAA-MM-JJ" of a valid stored business date, else undefined (empty, malformed or not in the calendar). */
export function lireDate(v: unknown): string | undefined {
  if (typeof v !== 'string') return undefined;
  const r = verifierDateComplete(v);
  return r.ok ? r.iso : undefined;
}

export const texte = (v: unknown): string => (v === undefined || v === null ? '' : String(v).trim());

export const estAnnule = (statut: unknown): boolean => texte(statut) === STATUT_ANNULE;
