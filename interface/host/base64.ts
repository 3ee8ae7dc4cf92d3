// Base64 read as leniently as the desktop host reads it, so a content that saves on the desktop also downloads in
// a browser: blanks are skipped, decoding stops at the first "=", only a character outside the alphabet fails.

const ALPHABET = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/';
const VALEURS = new Map<string, number>([...ALPHABET].map((c, i) => [c, i]));
const BLANCS = new Set([' ', '\t', '\n', '\f', '\r']);

export const ERREUR_BASE64 = 'Caractère base64 invalide';

/** The Base64 text's length for `n` bytes, padding included. */
export const longueurBase64 = (n: number): number => Math.ceil(n / 3) * 4;

/** The decoded bytes, or null when a character is outside the alphabet. */
export function decoderBase64Souple(texte: string): Uint8Array<ArrayBuffer> | null {
  const octets = new Uint8Array(Math.ceil((texte.length * 3) / 4));
  let n = 0;
  let accumulateur = 0;
  let bits = 0;
  for (const c of texte) {
    if (BLANCS.has(c)) continue;
    if (c === '=') break;
    const v = VALEURS.get(c);
    if (v === undefined) return null;
    accumulateur = ((accumulateur << 6) | v) & 0xffffff;
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      octets[n++] = (accumulateur >> bits) & 0xff;
    }
  }
  return octets.slice(0, n);
}

/** Base64 in slices: one String.fromCharCode over a whole photo or PDF would overflow the call stack. */
export function encoderBase64(octets: Uint8Array): string {
  const TRANCHE = 0x8000;
  let binaire = '';
  for (let i = 0; i < octets.length; i += TRANCHE) binaire += String.fromCharCode(...octets.subarray(i, i + TRANCHE));
  return btoa(binaire);
}
