// What a client has paid, with one truth: an event's paid amount follows the validated cash receipts linked to it.
// The rule runs inside the write that changes a receipt, so the receipt and the event's figures change together.
//
// An event "follows" its receipts while its paid amount equals what its receipts added up to before the change;
// only then is it moved to the new sum. An amount typed by hand that differs from the receipts is left as typed:
// the event sheet shows the difference and lets the owner choose (see ecartPaiement).
import { cleAffichage } from '../modele/cleAffichage';
import { nombre } from '../modele/nombres';
import type { Valeurs } from '../modele/types';

export const TABLE_EVENEMENTS = 'evenements_devis';
export const TABLE_CAISSE = 'caisse_encaissements_depenses';
export const STATUT_RECU_VALIDE = 'Validé';

/** A cash movement that counts as money received: an entry ("Entrée …") whose status is "Validé". */
export function estRecuValide(f: Valeurs): boolean {
  return (
    String(f.type_mouvement ?? '')
      .toLowerCase()
      .includes('entr') && f.statut === STATUT_RECU_VALIDE
  );
}

const numero = (v: unknown) => (v === undefined || v === null ? '' : String(v).trim());
const mode = (f: Valeurs) => (f.est_formation === true ? 'formation' : 'reel');
/** Receipts and events of training mode never meet those of real work, even under the same number. */
const cleMode = (f: Valeurs, n: string) => `${mode(f)}|${n}`;

/** Sum of validated linked receipts per event number (keyed with the record's mode). */
export function encaissementsParEvenement(mouvements: readonly Valeurs[]): Map<string, number> {
  const sommes = new Map<string, number>();
  for (const f of mouvements) {
    const n = numero(f.numero_evenement);
    if (n === '' || !estRecuValide(f)) continue;
    const cle = cleMode(f, n);
    sommes.set(cle, (sommes.get(cle) ?? 0) + nombre(f.montant_mvt));
  }
  return sommes;
}

/** What the validated receipts of this event add up to, among the movements given. */
export function encaisseEvenement(evenement: Valeurs, mouvements: readonly Valeurs[]): number {
  return encaissementsParEvenement(mouvements).get(cleMode(evenement, cleAffichage(evenement))) ?? 0;
}

export interface Alignement {
  evenement: Valeurs;
  montant_verse: number;
}

/**
 * Events whose paid amount must move because their receipts changed from `avant` to `apres`: those that followed
 * their receipts (paid amount equal to the old sum) and whose sum changed. Events typed by hand are left alone.
 */
export function alignementsPaiement(evenements: readonly Valeurs[], avant: readonly Valeurs[], apres: readonly Valeurs[]): Alignement[] {
  const sommesAvant = encaissementsParEvenement(avant);
  const sommesApres = encaissementsParEvenement(apres);
  const resultat: Alignement[] = [];
  for (const e of evenements) {
    const cle = cleMode(e, cleAffichage(e));
    const a = sommesAvant.get(cle) ?? 0;
    const b = sommesApres.get(cle) ?? 0;
    if (a === b || nombre(e.montant_verse) !== a) continue;
    resultat.push({ evenement: e, montant_verse: b });
  }
  return resultat;
}

/**
 * The paid amount typed on an event and what its receipts say, when the two differ; null when they agree or when no
 * entry is linked to the event at all (a caterer who keeps no till is not nagged on every event).
 */
export function ecartPaiement(evenement: Valeurs, mouvements: readonly Valeurs[]): { saisi: number; recus: number } | null {
  const cle = cleAffichage(evenement);
  const lies = mouvements.filter((f) => mode(f) === mode(evenement) && numero(f.numero_evenement) === cle);
  if (
    !lies.some((f) =>
      String(f.type_mouvement ?? '')
        .toLowerCase()
        .includes('entr'),
    )
  )
    return null;
  const recus = encaisseEvenement(evenement, lies);
  const saisi = nombre(evenement.montant_verse);
  return saisi === recus ? null : { saisi, recus };
}
