// PIN and password derivation shared by the principal and by staff browsers. Staff pages are served over plain
// HTTP from a LAN address, which is not a secure context: crypto.subtle is undefined there, so the same PBKDF2 runs
// through the script core in pbkdf2.ts and must give the identical 64 hex digits.
import { preparerPbkdf2 } from './pbkdf2';
import { deriverHorsPage } from './pbkdf2HorsPage';

export const ITERATIONS_PBKDF2 = 600_000;

function enHex(octets: Uint8Array): string {
  let r = '';
  for (const o of octets) r += o.toString(16).padStart(2, '0');
  return r;
}

/** Two hex digits at a time; a trailing odd digit or a non-hex pair reads as 0, as parseInt would. */
export function depuisHex(hex: string): Uint8Array {
  const octets = new Uint8Array(Math.floor(hex.length / 2));
  for (let i = 0; i < octets.length; i++) {
    const v = Number.parseInt(hex.slice(2 * i, 2 * i + 2), 16);
    octets[i] = Number.isNaN(v) ? 0 : v;
  }
  return octets;
}

export function genererSel(nombreOctets = 16): string {
  const octets = new Uint8Array(nombreOctets);
  crypto.getRandomValues(octets);
  return enHex(octets);
}

function subtleDisponible(): SubtleCrypto | null {
  const c = (globalThis as { crypto?: Crypto }).crypto;
  return c && c.subtle && typeof c.subtle.importKey === 'function' ? c.subtle : null;
}

export async function deriverAvecWebCrypto(secret: string, selHex: string, iterations: number): Promise<string> {
  const subtle = subtleDisponible();
  if (!subtle) throw new Error('WebCrypto indisponible');
  const cle = await subtle.importKey('raw', new TextEncoder().encode(secret), 'PBKDF2', false, ['deriveBits']);
  const bits = await subtle.deriveBits({ name: 'PBKDF2', hash: 'SHA-256', salt: depuisHex(selHex) as BufferSource, iterations }, cle, 256);
  return enHex(new Uint8Array(bits));
}

/** How long the script derivation holds the page's thread before it lets input and painting through. */
const TRANCHE_MS = 25;
/** Iterations between two looks at the clock: well under a millisecond on a slow phone. */
const ITERATIONS_PAR_PAS = 500;

/** A turn of the event loop (input and painting included), without the clamping of nested timers. */
function laisserLaPage(): Promise<void> {
  if (typeof MessageChannel !== 'function') return new Promise((ok) => setTimeout(ok, 0));
  return new Promise((ok) => {
    const canal = new MessageChannel();
    canal.port1.onmessage = () => {
      canal.port1.close();
      ok();
    };
    canal.port2.postMessage(null);
  });
}

/** The script derivation on the calling thread, handing it back every few tens of milliseconds. */
export async function deriverSansWebCrypto(secret: string, selHex: string, iterations: number): Promise<string> {
  const calcul = preparerPbkdf2(new TextEncoder().encode(secret), depuisHex(selHex), iterations, 32);
  for (;;) {
    const debut = performance.now();
    while (performance.now() - debut < TRANCHE_MS) if (calcul.avancer(ITERATIONS_PAR_PAS)) return enHex(calcul.resultat());
    await laisserLaPage();
  }
}

/**
 * PBKDF2-HMAC-SHA-256 of the secret exactly as typed, 256 bits, as 64 lower-case hex digits. Without WebCrypto,
 * on a thread of its own when one can start, so several derivations asked together run side by side.
 */
export async function deriverEmpreinte(secret: string, selHex: string, iterations = ITERATIONS_PBKDF2): Promise<string> {
  if (subtleDisponible()) return deriverAvecWebCrypto(secret, selHex, iterations);
  const octets = await deriverHorsPage({ secret, sel: depuisHex(selHex), iterations });
  return octets ? enHex(octets) : deriverSansWebCrypto(secret, selHex, iterations);
}
