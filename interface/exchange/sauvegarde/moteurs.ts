// Key derivation and AES-256-GCM for backups, through WebCrypto where the page is a secure context (the owner's
// window always is) and through @noble where crypto.subtle is missing. Both engines take the same bytes and give
// the same bytes: a file written by one opens with the other.
//
// PBKDF2 is the account derivation's own code (one implementation of the 600,000 iterations in the product); the
// 256 derived bits are the raw AES key, which is exactly what WebCrypto's deriveKey would have produced.
import { gcm } from '@noble/ciphers/aes.js';
import { depuisHex, deriverAvecWebCrypto, deriverSansWebCrypto } from '../../access/derivation';

export interface MoteurCrypto {
  /** 32 bytes: PBKDF2-HMAC-SHA-256 of the phrase's UTF-8 bytes. */
  deriverCle(phrase: string, sel: Uint8Array, iterations: number): Promise<Uint8Array>;
  /** Ciphertext followed by the 16-byte tag. */
  chiffrer(cle: Uint8Array, iv: Uint8Array, clair: Uint8Array): Promise<Uint8Array>;
  /** Rejects when the tag does not match (wrong key or altered bytes). */
  dechiffrer(cle: Uint8Array, iv: Uint8Array, chiffre: Uint8Array): Promise<Uint8Array>;
}

const enHex = (o: Uint8Array) => Array.from(o, (b) => b.toString(16).padStart(2, '0')).join('');
const tampon = (o: Uint8Array) => o as Uint8Array<ArrayBuffer>;

function subtil(): SubtleCrypto | null {
  const c = (globalThis as { crypto?: Crypto }).crypto;
  return c && c.subtle && typeof c.subtle.importKey === 'function' ? c.subtle : null;
}

async function cleAes(s: SubtleCrypto, cle: Uint8Array): Promise<CryptoKey> {
  return s.importKey('raw', tampon(cle), 'AES-GCM', false, ['encrypt', 'decrypt']);
}

export const moteurWebCrypto: MoteurCrypto = {
  async deriverCle(phrase, sel, iterations) {
    return depuisHex(await deriverAvecWebCrypto(phrase, enHex(sel), iterations));
  },
  async chiffrer(cle, iv, clair) {
    const s = subtil()!;
    return new Uint8Array(await s.encrypt({ name: 'AES-GCM', iv: tampon(iv), tagLength: 128 }, await cleAes(s, cle), tampon(clair)));
  },
  async dechiffrer(cle, iv, chiffre) {
    const s = subtil()!;
    return new Uint8Array(await s.decrypt({ name: 'AES-GCM', iv: tampon(iv), tagLength: 128 }, await cleAes(s, cle), tampon(chiffre)));
  },
};

export const moteurSansWebCrypto: MoteurCrypto = {
  async deriverCle(phrase, sel, iterations) {
    return depuisHex(await deriverSansWebCrypto(phrase, enHex(sel), iterations));
  },
  async chiffrer(cle, iv, clair) {
    return gcm(cle, iv).encrypt(clair);
  },
  async dechiffrer(cle, iv, chiffre) {
    return gcm(cle, iv).decrypt(chiffre);
  },
};

export function moteurDisponible(): MoteurCrypto {
  return subtil() ? moteurWebCrypto : moteurSansWebCrypto;
}
