// An imported logo, signature or stamp becomes a data address stored inside the profile, which travels in every
// snapshot and backup. Its type is taken from the file's own first bytes rather than from its name or the picker's
// guess, so a renamed text file or a truncated download is refused here instead of printing as a broken image
// on every document later. No size limit and no resizing: the picture is kept exactly as chosen.
import { encoderBase64 } from '../host/base64';
import { MESSAGE_IMAGE_ILLISIBLE } from './textes';

export type TypeImage = 'image/png' | 'image/jpeg' | 'image/webp';

/** What the file picker offers; the bytes decide in the end. */
export const TYPES_ACCEPTES = 'image/png,image/jpeg,image/webp';

const PNG = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a];
const JPEG = [0xff, 0xd8, 0xff];
const RIFF = [0x52, 0x49, 0x46, 0x46];
const WEBP = [0x57, 0x45, 0x42, 0x50];

function commencePar(octets: Uint8Array, signature: readonly number[], decalage = 0): boolean {
  if (octets.length < decalage + signature.length) return false;
  return signature.every((o, i) => octets[decalage + i] === o);
}

/** PNG, JPEG or WebP by signature; anything else is null. */
export function typeImage(octets: Uint8Array): TypeImage | null {
  if (commencePar(octets, PNG)) return 'image/png';
  if (commencePar(octets, JPEG)) return 'image/jpeg';
  if (commencePar(octets, RIFF) && commencePar(octets, WEBP, 8)) return 'image/webp';
  return null;
}

export const base64 = encoderBase64;

export function adresseDonnees(type: TypeImage, octets: Uint8Array): string {
  return `data:${type};base64,${base64(octets)}`;
}

export type LectureImage = { ok: true; dataUrl: string } | { ok: false; message: string };

export interface FichierLisible {
  arrayBuffer(): Promise<ArrayBuffer>;
}

/**
 * Reads the whole file. `decoder` (the browser's own image decoder on the page) catches files whose signature
 * is right but whose content is damaged; without it the signature alone decides.
 */
export async function lireImage(fichier: FichierLisible, decoder?: (dataUrl: string) => Promise<boolean>): Promise<LectureImage> {
  const echec: LectureImage = { ok: false, message: MESSAGE_IMAGE_ILLISIBLE };
  let octets: Uint8Array;
  try {
    octets = new Uint8Array(await fichier.arrayBuffer());
  } catch {
    return echec;
  }
  const type = typeImage(octets);
  if (!type) return echec;
  const dataUrl = adresseDonnees(type, octets);
  if (decoder) {
    try {
      if (!(await decoder(dataUrl))) return echec;
    } catch {
      return echec;
    }
  }
  return { ok: true, dataUrl };
}

/** The page's decoder: true once the picture has real dimensions. */
export function decoderDansLaPage(dataUrl: string): Promise<boolean> {
  return new Promise((ok) => {
    const img = new Image();
    img.onload = () => ok(img.naturalWidth > 0 && img.naturalHeight > 0);
    img.onerror = () => ok(false);
    img.src = dataUrl;
  });
}
