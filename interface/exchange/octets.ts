// Long byte work in slices, handing the page back between slices so that a backup of thousands of records never
// freezes the window: the encrypted file is tens of megabytes of text.

/** Lets the browser paint and handle input before the next slice. */
export function ceder(): Promise<void> {
  const s = (globalThis as { scheduler?: { yield?: () => Promise<void> } }).scheduler;
  if (s && typeof s.yield === 'function') return s.yield();
  return new Promise((ok) => setTimeout(ok, 0));
}

/** Bytes per slice: a multiple of 3, so each slice encodes to Base64 without padding in the middle. */
const TRANCHE_BASE64 = 3 * 128 * 1024;

/** Standard Base64 of the bytes, built slice by slice. */
export async function base64EnTranches(octets: Uint8Array, pause: () => Promise<void> = ceder): Promise<string> {
  const morceaux: string[] = [];
  for (let i = 0; i < octets.length; i += TRANCHE_BASE64) {
    const tranche = octets.subarray(i, Math.min(i + TRANCHE_BASE64, octets.length));
    let binaire = '';
    for (let j = 0; j < tranche.length; j += 0x8000) binaire += String.fromCharCode(...tranche.subarray(j, j + 0x8000));
    morceaux.push(btoa(binaire));
    if (i + TRANCHE_BASE64 < octets.length) await pause();
  }
  return morceaux.join('');
}

/** UTF-8 bytes of a text as Base64 (package files, small enough to encode at once). */
export function texteEnBase64(texte: string): Promise<string> {
  return base64EnTranches(new TextEncoder().encode(texte));
}
