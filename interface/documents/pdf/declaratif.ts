// The declarative document handed to the PDF generator, in a form that crosses to a Web Worker: plain data only.
// The two things the generator wants as functions (table rules and the per-page footer) travel as small
// descriptions and become functions on the generator's side (see hydrater.ts).

/** A block of the generator's content language; kept open because the generator accepts many shapes. */
export type Bloc = string | { [propriete: string]: unknown };

/** Rules and paddings of one table. */
export interface ReglesTableau {
  korval: 'tableau';
  /** Thickness of the outer frame and of the line under the heading rows. */
  epaisseurForte: number;
  epaisseurFine: number;
  couleurCadre: string;
  couleurTrait: string;
  lignesEntete: number;
  padH: number;
  padV: number;
}

/** Footer of every page; `{page}` and `{pages}` in `texte` take the page number and count. */
export interface PiedDePage {
  texte: string;
  /** A second text on the left of the same line, when the footer has two sides. */
  gauche?: string;
  taille: number;
  couleur: string;
  alignement: 'left' | 'center' | 'right';
  marges: [number, number, number, number];
}

export interface DocumentPdf {
  definition: {
    pageSize: 'A4';
    pageOrientation: 'portrait' | 'landscape';
    pageMargins: [number, number, number, number];
    content: Bloc[];
    defaultStyle: { font: string; fontSize: number; color: string };
    styles?: Record<string, Record<string, unknown>>;
    info?: { title?: string; author?: string; creator?: string };
  };
  pied?: PiedDePage;
}
