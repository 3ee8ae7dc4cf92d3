// PBKDF2-HMAC-SHA-256 for pages without WebCrypto. A first access on a staff phone derives four times at 600,000
// iterations, so the loop is written for speed: the HMAC's inner and outer states are hashed once from the key,
// and each iteration is then exactly two SHA-256 compressions of a 64-byte block whose last 32 bytes never change
// (the padding of a 96-byte message). Everything the loop touches is a preallocated Int32Array; nothing is created
// per iteration, and all arithmetic stays in 32-bit integers.
import { compresserBloc96, K } from './pbkdf2Compression';

const IV = new Int32Array([0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19]);

/** The message schedule of the setup's compressions; it never holds anything between two calls. */
const W = new Int32Array(64);

/**
 * One SHA-256 compression of any block, for the few of the setup: `etat` (8 words) mixed with the 16 words put in
 * W[0..15], written to `sortie` (which may be `etat`).
 */
function compresser(etat: Int32Array, sortie: Int32Array): void {
  const w = W;
  for (let i = 16; i < 64; i++) {
    const x = w[i - 15];
    const y = w[i - 2];
    const s0 = ((x >>> 7) | (x << 25)) ^ ((x >>> 18) | (x << 14)) ^ (x >>> 3);
    const s1 = ((y >>> 17) | (y << 15)) ^ ((y >>> 19) | (y << 13)) ^ (y >>> 10);
    w[i] = (s1 + w[i - 7] + s0 + w[i - 16]) | 0;
  }
  let a = etat[0];
  let b = etat[1];
  let c = etat[2];
  let d = etat[3];
  let e = etat[4];
  let f = etat[5];
  let g = etat[6];
  let h = etat[7];
  for (let i = 0; i < 64; i++) {
    const S1 = ((e >>> 6) | (e << 26)) ^ ((e >>> 11) | (e << 21)) ^ ((e >>> 25) | (e << 7));
    const t1 = (h + S1 + (g ^ (e & (f ^ g))) + K[i] + w[i]) | 0;
    const S0 = ((a >>> 2) | (a << 30)) ^ ((a >>> 13) | (a << 19)) ^ ((a >>> 22) | (a << 10));
    const t2 = (S0 + ((a & b) | (c & (a | b)))) | 0;
    h = g;
    g = f;
    f = e;
    e = (d + t1) | 0;
    d = c;
    c = b;
    b = a;
    a = (t1 + t2) | 0;
  }
  sortie[0] = (etat[0] + a) | 0;
  sortie[1] = (etat[1] + b) | 0;
  sortie[2] = (etat[2] + c) | 0;
  sortie[3] = (etat[3] + d) | 0;
  sortie[4] = (etat[4] + e) | 0;
  sortie[5] = (etat[5] + f) | 0;
  sortie[6] = (etat[6] + g) | 0;
  sortie[7] = (etat[7] + h) | 0;
}

/** SHA-256 of `message`, continued from `etat` after `dejaHaches` bytes (a whole number of blocks). Setup only. */
function hacherSuite(etat: Int32Array, dejaHaches: number, message: Uint8Array): Int32Array {
  const total = dejaHaches + message.length;
  const blocs = Math.ceil((message.length + 9) / 64);
  const rembourre = new Uint8Array(blocs * 64);
  rembourre.set(message);
  rembourre[message.length] = 0x80;
  const vue = new DataView(rembourre.buffer);
  // Bit length on 64 bits; the high word only matters past 512 MiB, which no secret or salt reaches.
  vue.setUint32(rembourre.length - 8, Math.floor(total / 0x20000000));
  vue.setUint32(rembourre.length - 4, (total * 8) >>> 0);
  const h = Int32Array.from(etat);
  for (let b = 0; b < blocs; b++) {
    for (let i = 0; i < 16; i++) W[i] = vue.getInt32(b * 64 + 4 * i);
    compresser(h, h);
  }
  return h;
}

/** The HMAC-SHA-256 states after the key XOR ipad and XOR opad blocks: each is worth a compression per use. */
function etatsHmac(cle: Uint8Array): { interieur: Int32Array; exterieur: Int32Array } {
  const bloc = new Uint8Array(64);
  if (cle.length > 64) {
    const h = hacherSuite(IV, 0, cle);
    const vue = new DataView(bloc.buffer);
    for (let i = 0; i < 8; i++) vue.setInt32(4 * i, h[i]);
  } else {
    bloc.set(cle);
  }
  const etat = (masque: number) => {
    const vue = new DataView(bloc.buffer);
    for (let i = 0; i < 16; i++) W[i] = vue.getInt32(4 * i) ^ masque;
    const h = new Int32Array(8);
    compresser(IV, h);
    return h;
  };
  return { interieur: etat(0x36363636), exterieur: etat(0x5c5c5c5c) };
}

/** A derivation that can be run a slice at a time, so a caller on the page's thread can hand the page back. */
export interface CalculPbkdf2 {
  /** Runs at most `iterations` more iterations; true once the whole derivation is done. */
  avancer(iterations: number): boolean;
  /** The derived bytes, once `avancer` has said it is done. */
  resultat(): Uint8Array;
}

/** PBKDF2-HMAC-SHA-256, bit for bit as WebCrypto's `deriveBits` with the same key, salt, count and length. */
export function preparerPbkdf2(cle: Uint8Array, sel: Uint8Array, iterations: number, longueur = 32): CalculPbkdf2 {
  if (!Number.isInteger(iterations) || iterations < 1) throw new RangeError('Nombre d’itérations invalide');
  if (!Number.isInteger(longueur) || longueur < 1) throw new RangeError('Longueur invalide');
  const { interieur, exterieur } = etatsHmac(cle);
  const nombreBlocs = Math.ceil(longueur / 32);
  const sortie = new Uint8Array(nombreBlocs * 32);
  const selIndice = new Uint8Array(sel.length + 4);
  selIndice.set(sel);
  const u = new Int32Array(8);
  const t = new Int32Array(8);
  const milieu = new Int32Array(8);
  let bloc = 0;
  let reste = 0;

  const commencerBloc = () => {
    bloc++;
    new DataView(selIndice.buffer).setUint32(sel.length, bloc);
    compresserBloc96(exterieur, hacherSuite(interieur, 64, selIndice), u);
    t.set(u);
    reste = iterations - 1;
  };

  const finirBloc = () => {
    const vue = new DataView(sortie.buffer);
    for (let i = 0; i < 8; i++) vue.setInt32((bloc - 1) * 32 + 4 * i, t[i]);
  };

  commencerBloc();
  return {
    avancer(max: number): boolean {
      while (bloc <= nombreBlocs) {
        let n = Math.min(reste, max);
        max -= n;
        reste -= n;
        // U(j) = HMAC(key, U(j-1)): the inner hash of the 32-byte U, then the outer hash of that 32-byte digest.
        for (; n > 0; n--) {
          compresserBloc96(interieur, u, milieu);
          compresserBloc96(exterieur, milieu, u);
          t[0] ^= u[0];
          t[1] ^= u[1];
          t[2] ^= u[2];
          t[3] ^= u[3];
          t[4] ^= u[4];
          t[5] ^= u[5];
          t[6] ^= u[6];
          t[7] ^= u[7];
        }
        if (reste > 0) return false;
        finirBloc();
        if (bloc === nombreBlocs) {
          bloc++;
          return true;
        }
        commencerBloc();
        if (max <= 0) return false;
      }
      return true;
    },
    resultat(): Uint8Array {
      if (bloc <= nombreBlocs) throw new Error('Dérivation inachevée');
      return sortie.slice(0, longueur);
    },
  };
}

/** The whole derivation at once: for workers and tests, where nothing else waits on the thread. */
export function pbkdf2Sha256(cle: Uint8Array, sel: Uint8Array, iterations: number, longueur = 32): Uint8Array {
  const calcul = preparerPbkdf2(cle, sel, iterations, longueur);
  calcul.avancer(Infinity);
  return calcul.resultat();
}
