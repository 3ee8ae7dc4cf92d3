// The document description: what a record sheet, a list statement or a blank form says, independent of how it is
// drawn. The same description becomes a PDF, a print page and the A4 viewer's sheet, so every rule about content
// (titles, columns, totals, alignments) lives before this point and every rule about drawing after it.
import type { Structure } from '../data/profil/structure';

export type Orientation = 'portrait' | 'landscape';
export type AlignementH = 'left' | 'center' | 'right';
export type AlignementV = 'top' | 'middle' | 'bottom';
export type Densite = 'compact' | 'normal' | 'confort';

/** Alignment of one cell; every member optional (absent means "inherit"). */
export interface AlignementCellule {
  h?: AlignementH;
  v?: AlignementV;
  pad?: Densite;
}

/** The organisation profile as documents read it (the merged profile, images as data URLs). */
export type StructureDocument = Pick<
  Structure,
  | 'nomOrganisme'
  | 'niveaux'
  | 'mentionsDroite'
  | 'afficherLogo'
  | 'logoDataUrl'
  | 'villeSignature'
  | 'signataireFonction'
  | 'signataireTitre'
  | 'signataireNom'
  | 'apposerSignature'
  | 'signatureDataUrl'
  | 'apposerCachet'
  | 'cachetDataUrl'
>;

/** A titled block of text lines; each line may wrap. */
export interface EncadreDocument {
  titre: string;
  lignes: string[];
}

export interface DescriptionDocument {
  titre: string;
  reference?: string;
  /** "JJ/MM/AAAA". */
  dateDocument: string;
  structure: StructureDocument;
  entetes: string[];
  lignes: string[][];
  ligneTotaux?: string[];
  alignements?: AlignementH[];
  alignementsEntetes?: AlignementCellule[];
  /** By row, then column. */
  alignementsCellules?: AlignementCellule[][];
  densiteTableau?: Densite;
  /** Percentage texts such as "34%", used only when there are as many as headings. */
  largeursColonnes?: string[];
  signable: boolean;
  orientation?: Orientation;
  /** Framed blocks side by side above the table (a client's documents: client, event). */
  encadres?: EncadreDocument[];
  /** Sections under the table, one after the other (schedule, amount in words, conditions, payment details). */
  sections?: EncadreDocument[];
  /** The client's own signature box, left of the organisation's ("Bon pour accord"). */
  accordClient?: EncadreDocument;
}

export interface Geometrie {
  largeurPage: number;
  hauteurPage: number;
  largeurUtile: number;
  margeImpressionMm: number;
  colonnesListeMax: number;
  champsViergeMax: number;
  taillePolice: number;
  feuillePx: { largeur: number; hauteur: number };
}

export const GEOMETRIE: Readonly<Record<Orientation, Geometrie>> = {
  portrait: {
    largeurPage: 595.28,
    hauteurPage: 841.89,
    largeurUtile: 539,
    margeImpressionMm: 12,
    colonnesListeMax: 6,
    champsViergeMax: 5,
    taillePolice: 9,
    feuillePx: { largeur: 794, hauteur: 1123 },
  },
  landscape: {
    largeurPage: 841.89,
    hauteurPage: 595.28,
    largeurUtile: 786,
    margeImpressionMm: 10,
    colonnesListeMax: 9,
    champsViergeMax: 8,
    taillePolice: 8.5,
    feuillePx: { largeur: 1123, hauteur: 794 },
  },
};

/** Left, top, right, bottom, in points. */
export const MARGES_PDF: readonly [number, number, number, number] = [28, 28, 28, 42];

export const NOM_ORIENTATION: Readonly<Record<Orientation, string>> = {
  portrait: 'Portrait (A4 vertical)',
  landscape: 'Paysage (A4 horizontal)',
};

/** As printed on the documents themselves. */
export const FORMAT_DOCUMENT: Readonly<Record<Orientation, string>> = {
  portrait: 'A4 Portrait',
  landscape: 'A4 Paysage',
};

/** The short word of the orientation buttons and progress messages. */
export const MOT_ORIENTATION: Readonly<Record<Orientation, string>> = {
  portrait: 'Portrait',
  landscape: 'Paysage',
};

export const COULEURS = {
  bleu: '#1D3F91',
  or: '#E8A808',
  encre: '#111318',
  mentions: '#334155',
  faitA: '#475569',
  discret: '#5A6070',
  note: '#64748B',
  cadre: '#64748B',
  trait: '#94A3B8',
  zebre: '#F8FAFC',
  totaux: '#E4E7EC',
} as const;

export const orientationDe = (d: Pick<DescriptionDocument, 'orientation'>): Orientation =>
  d.orientation === 'landscape' ? 'landscape' : 'portrait';

/** Flags without their picture count as unset, so a half-configured profile never prints an empty frame. */
export function imagesAAfficher(s: StructureDocument): { logo?: string; signature?: string; cachet?: string } {
  const ok = (drapeau: boolean, url: string | undefined) => (drapeau === true && typeof url === 'string' && url !== '' ? url : undefined);
  return {
    logo: ok(s.afficherLogo, s.logoDataUrl),
    signature: ok(s.apposerSignature, s.signatureDataUrl),
    cachet: ok(s.apposerCachet, s.cachetDataUrl),
  };
}

/** "Fait à Brazzaville, le 01/12/2026", with a blank line for a missing city. */
export function ligneFaitA(s: StructureDocument, date: string): string {
  const ville = String(s.villeSignature ?? '').trim();
  return `Fait à ${ville !== '' ? ville : '________'}, le ${date}`;
}

export function fonctionSignataire(s: StructureDocument): string {
  const f = String(s.signataireFonction ?? '').trim();
  return f !== '' ? f : 'Le Responsable';
}

/** Title and name of the signatory joined by a space, or '' when neither is set. */
export function nomSignataire(s: StructureDocument): string {
  return [s.signataireTitre, s.signataireNom]
    .map((t) => String(t ?? '').trim())
    .filter((t) => t !== '')
    .join(' ');
}

/** Right-hand header lines: the mentions (line breaks kept), the reference, the date; empty parts left out. */
export function lignesMentions(d: Pick<DescriptionDocument, 'structure' | 'reference' | 'dateDocument'>): string[] {
  const lignes: string[] = [];
  const mentions = String(d.structure.mentionsDroite ?? '');
  if (mentions.trim() !== '') lignes.push(mentions);
  if (d.reference !== undefined && d.reference !== '') lignes.push(`Réf. : ${d.reference}`);
  if (d.dateDocument) lignes.push(`Date : ${d.dateDocument}`);
  return lignes;
}

/** Cell padding on screen and on the print page, in pixels: vertical, horizontal. */
export const PADDINGS_ECRAN: Readonly<Record<Densite, readonly [number, number]>> = {
  compact: [6, 9],
  normal: [10, 12],
  confort: [14, 16],
};

export const paddingEcran = (d: Densite | undefined): string => {
  const [v, h] = PADDINGS_ECRAN[d ?? 'normal'] ?? PADDINGS_ECRAN.normal;
  return `${v}px ${h}px`;
};

/** Pictures are only ever embedded from data addresses. */
export const estImageEmbarquable = (url: string | undefined): url is string =>
  typeof url === 'string' && /^data:image\/[a-z0-9.+-]+;base64,[a-z0-9+/=\s]*$/i.test(url);
