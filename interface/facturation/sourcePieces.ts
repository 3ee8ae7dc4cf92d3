// Where the invoices and credit notes a screen shows come from: the register on the owner's device, the copy of it a
// staff device received through the collaboration server, or nowhere in training mode (training never issues a
// piece, and shows none of the business's real ones beside its practice records).
import { parOrdreEmission, type PieceFacturation } from '../documents/client/piece';

export type SourcePieces = { type: 'registre' } | { type: 'recues'; pieces: readonly unknown[] } | null;

export function sourcePieces(p: { collaborateur: boolean; formation: boolean; recues?: readonly unknown[] }): SourcePieces {
  if (p.formation) return null;
  return p.collaborateur ? { type: 'recues', pieces: p.recues ?? [] } : { type: 'registre' };
}

const estObjet = (v: unknown): v is Record<string, unknown> => !!v && typeof v === 'object' && !Array.isArray(v);
const texte = (v: unknown): v is string => typeof v === 'string';
const nombre = (v: unknown): v is number => typeof v === 'number' && Number.isFinite(v);

/** What the screens and the documents read of a piece; a member of another shape would break a page or a PDF. */
function estPiece(v: unknown): v is PieceFacturation {
  if (!estObjet(v) || !texte(v.numero) || v.numero === '' || (v.genre !== 'facture' && v.genre !== 'avoir')) return false;
  if (!nombre(v.annee) || !nombre(v.rang) || !texte(v.horodatage) || !texte(v.dateEmission) || !texte(v.devise)) return false;
  if (!nombre(v.totalRegle) || !nombre(v.solde) || !Array.isArray(v.reglements) || !estObjet(v.identite)) return false;
  const e = v.evenement;
  const c = v.chiffrage;
  return estObjet(e) && texte(e.id) && texte(e.numero) && estObjet(c) && Array.isArray(c.lignes) && nombre(c.totalHT) && nombre(c.total);
}

/** The pieces of a received copy, oldest first; anything that is not a piece is left out. */
export const piecesRecues = (brutes: readonly unknown[]): PieceFacturation[] => parOrdreEmission(brutes.filter(estPiece));
