// The PDF generator with the document font: Roboto in four styles from the generator's own font files, a style
// whose file is missing falling back to the regular face. Pictures are checked before each document, and a
// document that still fails with pictures is made again without them, so a bad logo never costs the document.
import { decoderBase64Souple, encoderBase64 } from '../../host/base64';
import type { DocumentPdf } from './declaratif';
import { estAdresseImage, formatLisible, hydrater, imagesDu, remplacerImages } from './hydrater';
import { imagesAAfficher, type DescriptionDocument, type StructureDocument } from '../modele';
import { documentPdf, POLICE_DOCUMENT } from './miseEnPage';

export interface MoteurPdf {
  createPdf(definition: Record<string, unknown>): { getBase64(): Promise<string> };
  addVirtualFileSystem(vfs: Record<string, string>): void;
  setFonts(polices: Record<string, Record<string, string>>): void;
  setUrlAccessPolicy(politique: (url: string) => boolean): void;
}

/** A usable form of a picture (PNG or JPEG data address), or null to leave it out. */
export type VerificateurImage = (dataUrl: string) => Promise<string | null>;

export interface Generateur {
  rendre(doc: DocumentPdf): Promise<string>;
  /** Lays the description out and renders it, its profile pictures checked first. */
  rendreDescription(d: DescriptionDocument): Promise<string>;
}

const FICHIERS_ROBOTO = {
  normal: 'Roboto-Regular.ttf',
  bold: 'Roboto-Medium.ttf',
  italics: 'Roboto-Italic.ttf',
  bolditalics: 'Roboto-MediumItalic.ttf',
} as const;

export function policesDocument(vfs: Readonly<Record<string, unknown>>): Record<string, Record<string, string>> {
  const styles = Object.fromEntries(
    Object.entries(FICHIERS_ROBOTO).map(([style, fichier]) => [style, fichier in vfs ? fichier : FICHIERS_ROBOTO.normal]),
  );
  return { [POLICE_DOCUMENT]: styles };
}

/** Without a decoder (outside a browser) only the formats the generator reads are kept, unchecked. */
export const verificationSimple: VerificateurImage = async (url) => (formatLisible(url) ? url : null);

export function creerGenerateur(
  moteur: MoteurPdf,
  vfs: Record<string, string>,
  verifier: VerificateurImage = verificationSimple,
): Generateur {
  moteur.addVirtualFileSystem(vfs);
  moteur.setFonts(policesDocument(vfs));
  // Documents only ever embed data addresses: nothing is fetched, whatever a stored profile holds.
  moteur.setUrlAccessPolicy(() => false);
  const produire = (doc: DocumentPdf) => moteur.createPdf(hydrater(doc)).getBase64();

  // The generator can refuse a picture the browser decodes (an unusual PNG variant): each one is tried alone once.
  const essais = new Map<string, Promise<string | null>>();
  const utilisable = (url: string): Promise<string | null> => {
    let essai = essais.get(url);
    if (!essai) {
      essai = (async () => {
        const u = estAdresseImage(url) ? await verifier(url).catch(() => null) : null;
        if (!u) return null;
        const seule: DocumentPdf = {
          definition: {
            pageSize: 'A4',
            pageOrientation: 'portrait',
            pageMargins: [0, 0, 0, 0],
            content: [{ image: u, width: 8 }],
            defaultStyle: { font: POLICE_DOCUMENT, fontSize: 8, color: '#000000' },
          },
        };
        return produire(seule).then(
          () => u,
          () => null,
        );
      })();
      // A handful of profiles at most: the oldest answer is forgotten first.
      if (essais.size >= 6) essais.delete(essais.keys().next().value as string);
      essais.set(url, essai);
    }
    return essai;
  };

  const rendre = async (doc: DocumentPdf): Promise<string> => {
    const images = imagesDu(doc);
    if (images.length === 0) return produire(doc);
    const usables = new Map<string, string | null>();
    for (const url of images) usables.set(url, await utilisable(url));
    try {
      return await produire(remplacerImages(doc, usables));
    } catch {
      return produire(remplacerImages(doc, new Map()));
    }
  };

  return {
    rendre,
    async rendreDescription(d) {
      const s: StructureDocument = { ...d.structure };
      const { logo, signature, cachet } = imagesAAfficher(s);
      // An unusable picture is as if it were not set: the block falls back to its layout without it.
      if (logo) [s.logoDataUrl, s.afficherLogo] = await avecImage(logo);
      if (signature) [s.signatureDataUrl, s.apposerSignature] = await avecImage(signature);
      if (cachet) [s.cachetDataUrl, s.apposerCachet] = await avecImage(cachet);
      return rendre(documentPdf({ ...d, structure: s }));
    },
  };

  async function avecImage(url: string): Promise<[string | undefined, boolean]> {
    const u = await utilisable(url);
    return u ? [u, true] : [undefined, false];
  }
}

/** Decodes a picture with the browser's decoder; other formats than PNG and JPEG are redrawn as PNG. */
export const verificationNavigateur: VerificateurImage = async (url) => {
  if (typeof createImageBitmap !== 'function') return verificationSimple(url);
  // Decoded by hand: the security policy lets no data address be fetched.
  const virgule = url.indexOf(',');
  const octetsImage = decoderBase64Souple(url.slice(virgule + 1));
  if (!octetsImage) return null;
  const blob = new Blob([octetsImage], { type: url.slice(5, url.indexOf(';')) });
  const bitmap = await createImageBitmap(blob);
  try {
    if (formatLisible(url)) return url;
    if (typeof OffscreenCanvas !== 'function') return null;
    const toile = new OffscreenCanvas(bitmap.width, bitmap.height);
    toile.getContext('2d')?.drawImage(bitmap, 0, 0);
    const png = await toile.convertToBlob({ type: 'image/png' });
    return `data:image/png;base64,${encoderBase64(new Uint8Array(await png.arrayBuffer()))}`;
  } finally {
    bitmap.close();
  }
};

/** Loads the generator and its fonts (two files, in parallel) for this thread. */
export async function chargerGenerateur(): Promise<Generateur> {
  const [moteur, polices] = await Promise.all([import('pdfmake/build/pdfmake.js'), import('pdfmake/build/vfs_fonts.js')]);
  return creerGenerateur(moteur.default as MoteurPdf, polices.default, verificationNavigateur);
}
