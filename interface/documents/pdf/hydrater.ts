// The generator's side of the declarative document: table rules and the footer become the functions the generator
// expects, and pictures are checked first so that a logo, signature or stamp that cannot be decoded is left out of
// the document instead of making it fail.
import type { Bloc, DocumentPdf, PiedDePage, ReglesTableau } from './declaratif';

type Noeud = { [propriete: string]: unknown };
interface NoeudTableau {
  table: { body: unknown[]; widths?: unknown[] };
}

const estNoeud = (v: unknown): v is Noeud => !!v && typeof v === 'object' && !Array.isArray(v);
const estRegles = (v: unknown): v is ReglesTableau => estNoeud(v) && v.korval === 'tableau';

export function reglesEnFonctions(r: ReglesTableau) {
  return {
    hLineWidth: (i: number, n: NoeudTableau) =>
      i === 0 || i === n.table.body.length || i === r.lignesEntete ? r.epaisseurForte : r.epaisseurFine,
    vLineWidth: (i: number, n: NoeudTableau) => (i === 0 || i === (n.table.widths?.length ?? 0) ? r.epaisseurForte : r.epaisseurFine),
    hLineColor: (i: number, n: NoeudTableau) => (i === 0 || i === n.table.body.length ? r.couleurCadre : r.couleurTrait),
    vLineColor: (i: number, n: NoeudTableau) => (i === 0 || i === (n.table.widths?.length ?? 0) ? r.couleurCadre : r.couleurTrait),
    paddingLeft: () => r.padH,
    paddingRight: () => r.padH,
    paddingTop: () => r.padV,
    paddingBottom: () => r.padV,
  };
}

export function piedEnFonction(p: PiedDePage) {
  return (page: number, pages: number) => {
    const texte = p.texte.replace('{page}', String(page)).replace('{pages}', String(pages));
    const style = { fontSize: p.taille, color: p.couleur, margin: p.marges };
    if (p.gauche === undefined) return { text: texte, alignment: p.alignement, ...style };
    return {
      columns: [
        { width: '*', text: p.gauche },
        { width: 'auto', text: texte, alignment: p.alignement },
      ],
      columnGap: 12,
      ...style,
    };
  };
}

/** A deep copy of the content where every node is passed through `f` (which may replace it) before its children. */
function transformer(v: unknown, f: (n: Noeud) => Noeud): unknown {
  if (Array.isArray(v)) return v.map((x) => transformer(x, f));
  if (!estNoeud(v)) return v;
  const n = f(v);
  const copie: Noeud = {};
  for (const [cle, x] of Object.entries(n)) copie[cle] = cle === 'layout' || cle === 'image' ? x : transformer(x, f);
  return copie;
}

/** The generator's document definition, functions included. */
export function hydrater(doc: DocumentPdf): Record<string, unknown> {
  const contenu = transformer(doc.definition.content, (n) => (estRegles(n.layout) ? { ...n, layout: reglesEnFonctions(n.layout) } : n));
  const definition: Record<string, unknown> = { ...doc.definition, content: contenu };
  if (doc.pied) definition.footer = piedEnFonction(doc.pied);
  return definition;
}

export function imagesDu(doc: DocumentPdf): string[] {
  const vues = new Set<string>();
  transformer(doc.definition.content, (n) => {
    if (typeof n.image === 'string') vues.add(n.image);
    return n;
  });
  return [...vues];
}

/** Replaces each picture by its usable form, or by an empty text of the same width when it has none. */
export function remplacerImages(doc: DocumentPdf, usables: ReadonlyMap<string, string | null>): DocumentPdf {
  const content = transformer(doc.definition.content, (n) => {
    if (typeof n.image !== 'string') return n;
    const u = usables.get(n.image);
    if (u) return { ...n, image: u };
    return n.width !== undefined ? { width: n.width, text: '' } : { text: '' };
  }) as Bloc[];
  return { ...doc, definition: { ...doc.definition, content } };
}

/** The generator reads PNG and JPEG data addresses; anything else must be converted or left out. */
export const formatLisible = (url: string) => /^data:image\/(png|jpe?g);base64,/i.test(url);
export const estAdresseImage = (url: string) => /^data:image\/[a-z0-9.+-]+;base64,/i.test(url);
