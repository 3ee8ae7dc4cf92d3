// Long byte work in slices, handing the page back between slices so that a backup of thousands of records never
// freezes the window: the encrypted file is tens of megabytes of text.

/** Lets the browser paint and handle input before the next slice. */
export function ceder(): Promise<void> {
  const s = (globalThis as { scheduler?: { yield?: () => Promise<void> } }).scheduler;
  if (s && typeof s.yield === 'function') return s.yield();
  return new Promise((ok) => setTimeout(ok, 0));
}

const ALPHABET = Uint8Array.from('ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/', (c) => c.charCodeAt(0));
/** Input bytes per slice: a multiple of 3, so slices meet without padding. */
const TRANCHE_BASE64 = 3 * 512 * 1024;
const ascii = new TextDecoder('latin1');

export const CAUSE_TROP_VOLUMINEUX = 'les données sont trop volumineuses pour un seul fichier sur cet appareil';

/**
 * The text would be longer than the longest string the engine allows. Some engines then give a shorter or empty
 * text instead of failing: handed on as it is, that would write an empty file and report it as saved.
 */
export class ErreurTropVolumineux extends Error {
  constructor() {
    super(CAUSE_TROP_VOLUMINEUX);
    this.name = 'ErreurTropVolumineux';
  }
}

/** Standard Base64 of the bytes, written slice by slice into one buffer and read out as text once. */
export async function base64EnTranches(octets: Uint8Array, pause: () => Promise<void> = ceder): Promise<string> {
  const n = octets.length;
  const sortie = new Uint8Array(Math.ceil(n / 3) * 4);
  let p = 0;
  let i = 0;
  while (i + 3 <= n) {
    const fin = Math.min(n - (n % 3), i + TRANCHE_BASE64);
    for (; i < fin; i += 3) {
      const v = (octets[i] << 16) | (octets[i + 1] << 8) | octets[i + 2];
      sortie[p++] = ALPHABET[v >> 18];
      sortie[p++] = ALPHABET[(v >> 12) & 63];
      sortie[p++] = ALPHABET[(v >> 6) & 63];
      sortie[p++] = ALPHABET[v & 63];
    }
    if (i + 3 <= n) await pause();
  }
  if (n - i === 1) {
    const v = octets[i] << 16;
    sortie.set([ALPHABET[v >> 18], ALPHABET[(v >> 12) & 63], 61, 61], p);
  } else if (n - i === 2) {
    const v = (octets[i] << 16) | (octets[i + 1] << 8);
    sortie.set([ALPHABET[v >> 18], ALPHABET[(v >> 12) & 63], ALPHABET[(v >> 6) & 63], 61], p);
  }
  let texte: string;
  try {
    texte = ascii.decode(sortie);
  } catch (e) {
    if (e instanceof RangeError) throw new ErreurTropVolumineux();
    throw e;
  }
  if (texte.length !== sortie.length) throw new ErreurTropVolumineux();
  return texte;
}

/** UTF-8 bytes of a text as Base64 (package files, small enough to encode at once). */
export function texteEnBase64(texte: string): Promise<string> {
  return base64EnTranches(new TextEncoder().encode(texte));
}
