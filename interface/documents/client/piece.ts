// An issued invoice or credit note as it is kept: every figure, line, payment and the issuer's identity copied at the
// moment of issue, so its document reads the same years later whatever became of the event or the profile. Only the
// pictures (logo, signature, stamp) are taken from the current profile when printing: they are large, and they
// change what a page looks like, never what it says.
import type { Valeurs } from '../../data/modele/types';
import { clientEvenement } from './devis';
import type { StructureDocument } from '../modele';
import type { Chiffrage } from './prestations';
import type { ReglagesClient } from './reglages';
import { totalRegle, type Reglement } from './reglements';
import type { GenrePiece } from './numerotation';

export type IdentiteFigee = Pick<
  StructureDocument,
  'nomOrganisme' | 'niveaux' | 'mentionsDroite' | 'villeSignature' | 'signataireFonction' | 'signataireTitre' | 'signataireNom'
>;

export interface EvenementFige {
  id: string;
  numero: string;
  type: string;
  date: string;
  heure: string;
  lieu: string;
  client: string;
  telephone: string;
}

export interface PieceFacturation {
  numero: string;
  genre: GenrePiece;
  annee: number;
  rang: number;
  /** "JJ/MM/AAAA". */
  dateEmission: string;
  /** ISO time of issue. */
  horodatage: string;
  emetteur: string;
  devise: string;
  evenement: EvenementFige;
  chiffrage: Chiffrage;
  reglements: Reglement[];
  totalRegle: number;
  /** What the client still owes on the invoice at its issue; 0 on a credit note. */
  solde: number;
  mobileMoney: string;
  compteBancaire: string;
  identite: IdentiteFigee;
  /** Credit note: the invoice it cancels, and why. */
  factureReference?: string;
  factureDate?: string;
  motif?: string;
}

/** What a piece holds before the register gives it its number. */
export type PieceAEmettre = Omit<PieceFacturation, 'numero' | 'annee' | 'rang' | 'dateEmission' | 'horodatage'>;

/** The event block as the quote shows it, without the guest count, kept with the piece as issued. */
export function figerEvenement(e: Valeurs & { id: string }): EvenementFige {
  const { numero, type, date, heure, lieu, client, telephone } = clientEvenement(e);
  return { id: e.id, numero, type, date, heure, lieu, client, telephone };
}

export function figerIdentite(s: StructureDocument): IdentiteFigee {
  return {
    nomOrganisme: s.nomOrganisme,
    niveaux: Array.isArray(s.niveaux) ? [...s.niveaux] : [],
    mentionsDroite: s.mentionsDroite,
    villeSignature: s.villeSignature,
    signataireFonction: s.signataireFonction,
    signataireTitre: s.signataireTitre,
    signataireNom: s.signataireNom,
  };
}

interface Sources {
  evenement: Valeurs & { id: string };
  chiffrage: Chiffrage;
  reglements: Reglement[];
  reglages: Pick<ReglagesClient, 'numerosMobileMoney' | 'compteBancaire'>;
  structure: StructureDocument;
  devise: string;
  emetteur: string;
}

/** The invoice of an event as it stands now. */
export function factureAEmettre(s: Sources): PieceAEmettre {
  const paye = totalRegle(s.reglements);
  return {
    genre: 'facture',
    emetteur: s.emetteur,
    devise: s.devise,
    evenement: figerEvenement(s.evenement),
    chiffrage: s.chiffrage,
    reglements: s.reglements,
    totalRegle: paye,
    solde: Math.max(0, s.chiffrage.total - paye),
    mobileMoney: s.reglages.numerosMobileMoney,
    compteBancaire: s.reglages.compteBancaire,
    identite: figerIdentite(s.structure),
  };
}

/**
 * The credit note of an invoice: it cancels the whole invoice (same lines and total), names it and says why. A
 * partial correction is made by cancelling, then issuing a new invoice from the corrected event.
 */
export function avoirAEmettre(facture: PieceFacturation, motif: string, emetteur: string, structure: StructureDocument): PieceAEmettre {
  return {
    genre: 'avoir',
    emetteur,
    devise: facture.devise,
    evenement: facture.evenement,
    chiffrage: facture.chiffrage,
    reglements: [],
    totalRegle: 0,
    solde: 0,
    mobileMoney: facture.mobileMoney,
    compteBancaire: facture.compteBancaire,
    identite: figerIdentite(structure),
    factureReference: facture.numero,
    factureDate: facture.dateEmission,
    motif: motif.trim(),
  };
}

/** Oldest first within each kind and year (numbers sort as issued). The array given is not changed. */
export const parOrdreEmission = (pieces: readonly PieceFacturation[]): PieceFacturation[] =>
  [...pieces].sort((a, b) => a.horodatage.localeCompare(b.horodatage) || a.numero.localeCompare(b.numero));

/** The invoice of the event that no credit note cancels yet, if any. */
export function factureEnCours(pieces: readonly PieceFacturation[], evenementId: string): PieceFacturation | undefined {
  const annulees = new Set(pieces.filter((p) => p.genre === 'avoir').map((p) => p.factureReference));
  return pieces.find((p) => p.genre === 'facture' && p.evenement.id === evenementId && !annulees.has(p.numero));
}

/** The identity as documents read it: the frozen texts over the current pictures and flags. */
export const structureDePiece = (p: PieceFacturation, actuelle: StructureDocument): StructureDocument => ({ ...actuelle, ...p.identite });
