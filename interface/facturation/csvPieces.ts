// The year's invoices and credit notes for the accountant, written with the CSV rules of the module lists (byte
// order mark, ";", CRLF, quoting). Amounts are plain numbers; a credit note's are negative, so the column sums to
// what the year invoiced for good.
import type { DefinitionChamp } from '../data/modele/types';
import type { PieceFacturation } from '../documents/client/piece';
import { texteCsv } from '../workspace/csv/csv';

const COLONNES: ReadonlyArray<[string, string]> = [
  ['numero', 'Numéro'],
  ['type', 'Type'],
  ['date', "Date d'émission"],
  ['evenement', 'Événement'],
  ['client', 'Client'],
  ['total_ht', 'Total HT'],
  ['taxe', 'Taxe'],
  ['total', 'Total'],
  ['regle', "Réglé à l'émission"],
  ['solde', "Solde à l'émission"],
  ['facture', 'Facture annulée'],
  ['motif', 'Motif'],
];

const CHAMPS = COLONNES.map(([cle, libelle]) => ({ cle, libelle, type: 'texte' }) as DefinitionChamp);

export function csvPieces(pieces: readonly PieceFacturation[]): string {
  return texteCsv(
    { champs: CHAMPS },
    pieces.map((p) => {
      const signe = p.genre === 'avoir' ? -1 : 1;
      return {
        numero: p.numero,
        type: p.genre === 'avoir' ? 'Avoir' : 'Facture',
        date: p.dateEmission,
        evenement: p.evenement.numero,
        client: p.evenement.client,
        total_ht: signe * p.chiffrage.totalHT,
        taxe: signe * (p.chiffrage.taxe?.montant ?? 0),
        total: signe * p.chiffrage.total,
        regle: p.totalRegle,
        solde: p.solde,
        facture: p.factureReference ?? '',
        motif: p.motif ?? '',
      };
    }),
  );
}

export const nomFichierPieces = (annee: number) => `factures-avoirs-${annee}.csv`;

/** Pieces of one year of issue, in number order (invoices, then credit notes). */
export function piecesDeLAnnee(pieces: readonly PieceFacturation[], annee: number): PieceFacturation[] {
  return pieces.filter((p) => p.annee === annee).sort((a, b) => (a.genre === b.genre ? a.rang - b.rang : a.genre === 'facture' ? -1 : 1));
}
