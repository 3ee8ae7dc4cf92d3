// The PDF page of a document description: colour band, identity row, double rule, title, the table with its
// repeated heading row, the signature block and the page footer. Pure: the output is plain data for the generator.
import { PRODUIT } from '../../data/produit';
import {
  COULEURS,
  FORMAT_DOCUMENT,
  GEOMETRIE,
  imagesAAfficher,
  fonctionSignataire,
  ligneFaitA,
  lignesMentions,
  MARGES_PDF,
  nomSignataire,
  orientationDe,
  type AlignementCellule,
  type AlignementH,
  type DescriptionDocument,
  type Densite,
  type EncadreDocument,
  type Orientation,
} from '../modele';
import type { Bloc, DocumentPdf, ReglesTableau } from './declaratif';

export const POLICE_DOCUMENT = 'Roboto';

const PADDINGS_PDF: Readonly<Record<Densite, { h: number; v: number }>> = {
  compact: { h: 3.5, v: 3 },
  normal: { h: 5, v: 4.8 },
  confort: { h: 7.5, v: 7.2 },
};

/** Cell padding in points; portrait pages are narrower, so a little less on the sides (never under 3.5). */
export function paddingPdf(densite: Densite | undefined, orientation: Orientation): { h: number; v: number } {
  const p = PADDINGS_PDF[densite ?? 'normal'] ?? PADDINGS_PDF.normal;
  return { h: orientation === 'portrait' ? Math.max(3.5, p.h - 0.5) : p.h, v: p.v };
}

/** One size for every cell, smaller when the columns are many. */
export function taillePoliceTableau(orientation: Orientation, colonnes: number): number {
  if (orientation === 'landscape') return colonnes >= 8 ? 8 : 8.5;
  return colonnes >= 6 ? 8.2 : 9;
}

/** Room added around a cell's text to place it vertically: [top, bottom]. */
export function decalageVertical(a: AlignementCellule | undefined): [number, number] {
  if (!a?.v || !a.pad) return [0, 0];
  const d = a.pad === 'confort' ? 4 : a.pad === 'compact' ? 1.5 : 2.5;
  if (a.v === 'top') return [0, 2 * d];
  if (a.v === 'bottom') return [2 * d, 0];
  if (a.v === 'middle' && a.pad === 'confort') return [d, d];
  return [0, 0];
}

function cellule(texte: string, alignement: AlignementH, a: AlignementCellule | undefined, enPlus: Record<string, unknown> = {}): Bloc {
  const [haut, bas] = decalageVertical(a);
  const bloc: Record<string, unknown> = { text: texte, alignment: alignement, ...enPlus };
  if (haut !== 0 || bas !== 0) bloc.margin = [0, haut, 0, bas];
  return bloc;
}

/** The blue and gold band across the top of every document: widths of its two parts, height, room below. */
export function bandeau(bleu: number, or: number, hauteur = 5, margeBas = 10): Bloc {
  return {
    canvas: [
      { type: 'rect', x: 0, y: 0, w: bleu, h: hauteur, color: COULEURS.bleu },
      { type: 'rect', x: bleu, y: 0, w: or, h: hauteur, color: COULEURS.or },
    ],
    margin: [0, 0, 0, margeBas],
  };
}

const bandeauPage = (largeur: number) => bandeau(Math.round(largeur * 0.74), largeur - Math.round(largeur * 0.74));

function identite(d: DescriptionDocument): Bloc {
  const s = d.structure;
  const { logo } = imagesAAfficher(s);
  const niveaux = Array.isArray(s.niveaux) ? s.niveaux.map(String).filter((n) => n.trim() !== '') : [];
  return {
    columns: [
      {
        width: '*',
        stack: [String(s.nomOrganisme ?? ''), ...niveaux],
        fontSize: 9.5,
        bold: true,
        color: COULEURS.bleu,
      },
      logo ? { width: 108, image: logo, fit: [96, 54], alignment: 'center' } : { width: 108, text: '' },
      { width: '*', stack: lignesMentions(d), alignment: 'right', fontSize: 8.5, color: COULEURS.mentions },
    ],
    columnGap: 10,
    margin: [0, 0, 0, 10],
  };
}

/** Blue rule over a thinner gold one. */
export function doubleFilet(largeur: number, epaisseurs: [number, number] = [1.5, 0.8], ecart = 3, margeBas = 14): Bloc {
  const [forte, fine] = epaisseurs;
  const y = forte / 2;
  return {
    canvas: [
      { type: 'line', x1: 0, y1: y, x2: largeur, y2: y, lineWidth: forte, lineColor: COULEURS.bleu },
      { type: 'line', x1: 0, y1: y + ecart, x2: largeur, y2: y + ecart, lineWidth: fine, lineColor: COULEURS.or },
    ],
    margin: [0, 0, 0, margeBas],
  };
}

function tableau(d: DescriptionDocument, orientation: Orientation): Bloc {
  const n = d.entetes.length;
  const alignement = (c: number, propre?: AlignementCellule): AlignementH => propre?.h ?? d.alignements?.[c] ?? 'left';
  const entetes = d.entetes.map((t, c) =>
    cellule(t, alignement(c, d.alignementsEntetes?.[c]), d.alignementsEntetes?.[c], {
      bold: true,
      color: '#FFFFFF',
      fillColor: COULEURS.bleu,
    }),
  );
  const corps = d.lignes.map((ligne, r) =>
    d.entetes.map((_, c) => {
      const a = d.alignementsCellules?.[r]?.[c];
      return cellule(ligne[c] ?? '', alignement(c, a), a, r % 2 === 1 ? { fillColor: COULEURS.zebre } : {});
    }),
  );
  const body: Bloc[][] = [entetes, ...corps];
  if (d.ligneTotaux && d.ligneTotaux.some((t) => t !== '')) {
    body.push(
      d.entetes.map((_, c) => ({
        text: d.ligneTotaux![c] ?? '',
        alignment: d.alignements?.[c] ?? 'left',
        bold: true,
        fillColor: COULEURS.totaux,
      })),
    );
  }
  const largeurs = d.largeursColonnes && d.largeursColonnes.length === n ? d.largeursColonnes : Array<string>(n).fill('*');
  const pad = paddingPdf(d.densiteTableau, orientation);
  const regles: ReglesTableau = {
    korval: 'tableau',
    epaisseurForte: 0.9,
    epaisseurFine: 0.65,
    couleurCadre: COULEURS.cadre,
    couleurTrait: COULEURS.trait,
    lignesEntete: 1,
    padH: pad.h,
    padV: pad.v,
  };
  return {
    table: { headerRows: 1, dontBreakRows: true, widths: largeurs, body },
    layout: regles,
    fontSize: taillePoliceTableau(orientation, n),
  };
}

/** Client and event blocks above the table: light frames side by side, long lines wrapped inside their frame. */
function encadres(liste: readonly EncadreDocument[]): Bloc {
  return {
    columns: liste.map((e) => ({
      width: '*',
      table: {
        widths: ['*'],
        body: [
          [{ text: e.titre.toLocaleUpperCase('fr-FR'), bold: true, fontSize: 7.5, color: COULEURS.bleu, characterSpacing: 0.4 }],
          [{ stack: e.lignes.map((l, i) => ({ text: l, bold: i === 0, fontSize: 9 })) }],
        ],
      },
      layout: {
        korval: 'tableau',
        epaisseurForte: 0.6,
        epaisseurFine: 0,
        couleurCadre: COULEURS.trait,
        couleurTrait: COULEURS.trait,
        lignesEntete: 0,
        padH: 6,
        padV: 3,
      } satisfies ReglesTableau,
    })),
    columnGap: 12,
    margin: [0, 0, 0, 12],
  };
}

/** One section: a blue heading, then its lines as paragraphs; a short one is never split from its heading. */
const section = (e: EncadreDocument): Bloc => ({
  unbreakable: e.lignes.length <= 12,
  stack: [
    { text: e.titre, bold: true, fontSize: 9.5, color: COULEURS.bleu, margin: [0, 0, 0, 3] },
    ...e.lignes.map((l) => ({ text: l, fontSize: 8.5, margin: [0, 0, 0, 2] })),
  ],
  margin: [0, 10, 0, 0],
});

/**
 * Sections under the table, one after the other; a landscape page, short and wide, sets them in two columns
 * balanced by the length of their text so the signature block does not fall onto a page of its own.
 */
export function sections(liste: readonly EncadreDocument[], orientation: Orientation): Bloc[] {
  if (orientation === 'portrait' || liste.length < 2) return liste.map(section);
  const poids = liste.map((e) => e.lignes.reduce((n, l) => n + 1 + l.length / 120, 1));
  // The cut (sections kept in order) that makes the taller column the shortest.
  let coupure = 1;
  let meilleure = Infinity;
  for (let i = 1; i < liste.length; i++) {
    const haute = Math.max(
      poids.slice(0, i).reduce((a, b) => a + b, 0),
      poids.slice(i).reduce((a, b) => a + b, 0),
    );
    if (haute < meilleure) [meilleure, coupure] = [haute, i];
  }
  return [
    {
      columns: [
        { width: '*', stack: liste.slice(0, coupure).map(section) },
        { width: '*', stack: liste.slice(coupure).map(section) },
      ],
      columnGap: 24,
    },
  ];
}

/** The client's box: "Bon pour accord", a date line and room for the handwritten signature. */
function accord(e: EncadreDocument): Bloc {
  return {
    width: 240,
    stack: [
      { text: e.titre, fontSize: 10, bold: true },
      ...e.lignes.map((l) => ({ text: l, fontSize: 8.5, color: COULEURS.faitA, margin: [0, 3, 0, 0] })),
      { text: 'Signature du client', fontSize: 8, color: COULEURS.discret, margin: [0, 18, 0, 32] },
    ],
    alignment: 'center',
  };
}

function signature(d: DescriptionDocument): Bloc {
  const s = d.structure;
  const { signature: sig, cachet } = imagesAAfficher(s);
  const pile: Bloc[] = [
    { text: ligneFaitA(s, d.dateDocument), fontSize: 8.5, color: COULEURS.faitA },
    { text: fonctionSignataire(s), fontSize: 10, bold: true },
  ];
  if (sig || cachet) {
    const images: Bloc[] = [];
    if (sig) images.push({ width: 'auto', image: sig, fit: [105, 64] });
    if (cachet) images.push({ width: 'auto', image: cachet, fit: [72, 72] });
    pile.push({ columns: [{ width: '*', text: '' }, ...images, { width: '*', text: '' }], columnGap: 8, margin: [0, 4, 0, 2] });
    pile.push({ text: 'Signature importée', fontSize: 7, italics: true, color: COULEURS.note });
  } else {
    pile.push({ text: 'Signature et cachet', fontSize: 8, color: COULEURS.discret, margin: [0, 18, 0, 32] });
  }
  const nom = nomSignataire(s);
  if (nom !== '') pile.push({ text: nom, fontSize: 10, bold: true, color: COULEURS.bleu });
  return {
    unbreakable: true,
    margin: [0, 22, 0, 0],
    columns: [
      ...(d.accordClient ? [accord(d.accordClient)] : []),
      { width: '*', text: '' },
      { width: 240, stack: pile, alignment: 'center' },
    ],
  };
}

export function documentPdf(d: DescriptionDocument): DocumentPdf {
  const orientation = orientationDe(d);
  const g = GEOMETRIE[orientation];
  const contenu: Bloc[] = [
    bandeauPage(g.largeurUtile),
    identite(d),
    doubleFilet(g.largeurUtile),
    {
      text: d.titre.toLocaleUpperCase('fr-FR'),
      alignment: 'center',
      fontSize: 13.5,
      bold: true,
      color: COULEURS.encre,
      margin: [0, 0, 0, 12],
    },
  ];
  if (d.encadres && d.encadres.length > 0) contenu.push(encadres(d.encadres));
  if (d.entetes.length > 0) contenu.push(tableau(d, orientation));
  if (d.sections) contenu.push(...sections(d.sections, orientation));
  if (d.signable) contenu.push(signature(d));
  return {
    definition: {
      pageSize: 'A4',
      pageOrientation: orientation,
      pageMargins: [...MARGES_PDF],
      content: contenu,
      defaultStyle: { font: POLICE_DOCUMENT, fontSize: g.taillePolice, color: COULEURS.encre },
      info: { title: d.titre, author: String(d.structure.nomOrganisme ?? ''), creator: PRODUIT.nom },
    },
    pied: {
      texte: `${FORMAT_DOCUMENT[orientation]} · Page {page} sur {pages}`,
      taille: 7.5,
      couleur: COULEURS.discret,
      alignement: 'right',
      marges: [28, 8, 28, 16],
    },
  };
}
