// What the client has paid for an event, as the invoice and the receipt state it: the validated entries of the
// cash register linked to the event (the same rule the event's paid amount follows, see data/store/paiements).
// A cancelled or pending movement is not money received.
import { cleAffichage } from '../../data/modele/cleAffichage';
import { cleTriDate } from '../../data/formats/dates';
import { nombre } from '../../data/modele/nombres';
import type { Valeurs } from '../../data/modele/types';
import { estRecuValide } from '../../data/store/paiements';

export interface Reglement {
  reference: string;
  /** "JJ/MM/AAAA" as stored. */
  date: string;
  mode: string;
  payeur: string;
  montant: number;
}

export interface TotalMode {
  mode: string;
  montant: number;
}

const texte = (v: unknown) => (v === undefined || v === null ? '' : String(v).trim());
const formation = (f: Valeurs) => f.est_formation === true;

/** The movement as a payment line. */
export const reglementDe = (f: Valeurs): Reglement => ({
  reference: texte(f.reference_mvt),
  date: texte(f.date_mvt),
  mode: texte(f.mode_paiement) || 'Non précisé',
  payeur: texte(f.tiers_nom),
  montant: nombre(f.montant_mvt),
});

/** Validated entries linked to the event (same mode: training never mixes with real work), oldest first. */
export function reglementsRecus(evenement: Valeurs, mouvements: readonly Valeurs[]): Reglement[] {
  const cle = cleAffichage(evenement);
  return mouvements
    .filter((f) => texte(f.numero_evenement) === cle && formation(f) === formation(evenement) && estRecuValide(f))
    .map(reglementDe)
    .sort((a, b) => {
      const x = cleTriDate(a.date);
      const y = cleTriDate(b.date);
      return x < y ? -1 : x > y ? 1 : a.reference.localeCompare(b.reference, 'fr');
    });
}

/** Sums by payment mode, in order of first appearance. */
export function totauxParMode(reglements: readonly Reglement[]): TotalMode[] {
  const m = new Map<string, number>();
  for (const r of reglements) m.set(r.mode, (m.get(r.mode) ?? 0) + r.montant);
  return [...m].map(([mode, montant]) => ({ mode, montant }));
}

export const totalRegle = (reglements: readonly Reglement[]) => reglements.reduce((s, r) => s + r.montant, 0);

/**
 * What the event still owes once this payment is counted with every payment before it (received payments in date
 * order, the same day in reference order); never below 0. A payment not in the list counts on top of all of them.
 */
export function resteApres(total: number, reglements: readonly Reglement[], reference: string, montant: number): number {
  const i = reglements.findIndex((r) => r.reference === reference);
  const avant = i < 0 ? totalRegle(reglements) + montant : totalRegle(reglements.slice(0, i + 1));
  return Math.max(0, total - avant);
}
