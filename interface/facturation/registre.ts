// The register of issued invoices and credit notes, on the owner's device only (it alone holds the sequences).
//
// Issuing is one IndexedDB read-write transaction over `parametres` and `journal`: read the year's counter, take the
// next number, store the piece under it, move the counter and append the journal entry. Read-write transactions
// whose scopes overlap run one after the other, across tabs too, so two tabs issuing at once get two different
// numbers; a number is either given with its piece and its journal entry or not given at all, so the sequence has
// no gap. Pieces are never changed or deleted once stored; a restore does not touch them, so a number can never
// come back.
import { aujourdhui } from '../data/formats/dates';
import { ajouterJournal } from '../data/journal/journal';
import { base, tableParametres } from '../data/store/base';
import { CLE_SEQUENCES, lirePiecesStockees, PREFIXE_CLE_PIECE } from '../data/store/piecesFacturation';
import { cleSequence, formaterNumero, rangSuivant, type GenrePiece } from '../documents/client/numerotation';
import { factureEnCours, parOrdreEmission, type PieceAEmettre, type PieceFacturation } from '../documents/client/piece';

export { CLE_SEQUENCES, PREFIXE_CLE_PIECE } from '../data/store/piecesFacturation';

export const ACTIONS_JOURNAL: Readonly<Record<GenrePiece, string>> = { facture: 'EMISSION_FACTURE', avoir: 'EMISSION_AVOIR' };

export const MESSAGE_DEJA_FACTURE = (numero: string) => `Cet événement a déjà la facture n° ${numero} : émettez d'abord son avoir.`;
export const MESSAGE_DEJA_AVOIR = (numero: string) => `La facture n° ${numero} est déjà annulée par un avoir.`;
export const MESSAGE_FACTURE_INCONNUE = (numero: string) => `Facture n° ${numero} introuvable.`;

export class RefusEmission extends Error {}

const toutesLesPieces = async () => (await lirePiecesStockees()) as PieceFacturation[];

/** Every issued piece, oldest first within each kind and year. */
export async function lirePieces(): Promise<PieceFacturation[]> {
  return parOrdreEmission(await toutesLesPieces());
}

/** The journal's details: the figures an auditor checks the document against. */
export function detailsJournal(p: PieceFacturation): string {
  if (p.genre === 'avoir') return `facture=${p.factureReference ?? ''};montant=${p.chiffrage.total}`;
  const taxe = p.chiffrage.taxe ? `;taxe=${p.chiffrage.taxe.montant}` : '';
  return `evenement=${p.evenement.numero};total=${p.chiffrage.total}${taxe};regle=${p.totalRegle};solde=${p.solde}`;
}

/**
 * Gives the piece its number and stores it with its journal entry. Refuses (RefusEmission) a second open invoice for
 * the same event and a second credit note for the same invoice, checked inside the same transaction.
 */
export function emettrePiece(piece: PieceAEmettre, maintenant: Date = new Date()): Promise<PieceFacturation> {
  return base().transaction('rw', ['parametres', 'journal'], async () => {
    const existantes = await toutesLesPieces();
    if (piece.genre === 'facture') {
      const ouverte = factureEnCours(existantes, piece.evenement.id);
      if (ouverte) throw new RefusEmission(MESSAGE_DEJA_FACTURE(ouverte.numero));
    } else {
      const ref = piece.factureReference ?? '';
      if (!existantes.some((p) => p.genre === 'facture' && p.numero === ref)) throw new RefusEmission(MESSAGE_FACTURE_INCONNUE(ref));
      if (existantes.some((p) => p.genre === 'avoir' && p.factureReference === ref)) throw new RefusEmission(MESSAGE_DEJA_AVOIR(ref));
    }
    const annee = maintenant.getFullYear();
    const compteurs = ((await tableParametres().get(CLE_SEQUENCES))?.valeur ?? {}) as Record<string, unknown>;
    // A counter lost or older than the pieces (an edited profile, a browser tool) never gives a number twice.
    const plusHaut = existantes.filter((p) => p.genre === piece.genre && p.annee === annee).reduce((m, p) => Math.max(m, p.rang), 0);
    const rang = Math.max(rangSuivant(compteurs, piece.genre, annee), plusHaut + 1);
    const numero = formaterNumero(piece.genre, annee, rang);
    const emise: PieceFacturation = {
      ...piece,
      numero,
      annee,
      rang,
      dateEmission: aujourdhui(maintenant),
      horodatage: maintenant.toISOString(),
    };
    await tableParametres().put({ cle: CLE_SEQUENCES, valeur: { ...compteurs, [cleSequence(piece.genre, annee)]: rang } });
    await tableParametres().add({ cle: PREFIXE_CLE_PIECE + numero, valeur: emise });
    await ajouterJournal(piece.emetteur, ACTIONS_JOURNAL[piece.genre], numero, detailsJournal(emise));
    return emise;
  });
}
