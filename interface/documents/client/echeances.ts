// When the client pays what: the deposit and the balance of a quote, and how long the quote holds. Dates are business
// dates ("JJ/MM/AAAA"); day arithmetic runs on the calendar date alone (UTC), so no time zone or summer time ever
// moves a due date by one day.
import { verifierDateComplete } from '../../data/formats/dates';
import type { ReglagesClient } from './reglages';

export interface Echeance {
  montant: number;
  /** "JJ/MM/AAAA"; undefined when the event has no valid date. */
  date?: string;
}

export interface Echeancier {
  acompte: Echeance;
  solde: Echeance;
  /** Last day the quote holds. */
  validite?: string;
}

const JOUR_MS = 86_400_000;

function enJours(date: string): number | undefined {
  const v = verifierDateComplete(date);
  if (!v.ok || !v.iso) return undefined;
  const [a, m, j] = v.iso.split('-').map(Number);
  return Date.UTC(a, m - 1, j) / JOUR_MS;
}

function enDate(jours: number): string {
  const d = new Date(jours * JOUR_MS);
  const deux = (n: number) => String(n).padStart(2, '0');
  return `${deux(d.getUTCDate())}/${deux(d.getUTCMonth() + 1)}/${d.getUTCFullYear()}`;
}

/** The business date `n` days after (negative: before) `date`; undefined when `date` is not a valid date. */
export function decalerJours(date: string, n: number): string | undefined {
  const j = enJours(date);
  return j === undefined ? undefined : enDate(j + n);
}

/**
 * Deposit: its percentage of the total, rounded to the franc, due `acompteJoursAvant` days before the event, but
 * never before the quote's own date (a late booking pays at signature). Balance: the rest, due `soldeJoursAvant`
 * days before the event, never before the deposit. Both are at the latest on the event's day.
 */
export function echeancier(
  total: number,
  dateEvenement: string,
  dateDevis: string,
  r: Pick<ReglagesClient, 'acomptePourcent' | 'acompteJoursAvant' | 'soldeJoursAvant' | 'validiteJours'>,
): Echeancier {
  const base = Math.max(0, Math.round(total));
  const montantAcompte = Math.min(base, Math.round((base * r.acomptePourcent) / 100));
  const evenement = enJours(dateEvenement);
  const devis = enJours(dateDevis);
  const resultat: Echeancier = {
    acompte: { montant: montantAcompte },
    solde: { montant: base - montantAcompte },
  };
  if (devis !== undefined) resultat.validite = enDate(devis + r.validiteJours);
  if (evenement === undefined) return resultat;
  const auPlusTot = devis === undefined ? -Infinity : Math.min(devis, evenement);
  const acompte = Math.max(evenement - r.acompteJoursAvant, auPlusTot);
  const solde = Math.max(evenement - r.soldeJoursAvant, acompte);
  resultat.acompte.date = enDate(acompte);
  resultat.solde.date = enDate(solde);
  return resultat;
}
