// SHA-256 as lower-case hex. WebCrypto where the page is a secure context; @noble/hashes where crypto.subtle is
// missing (plain-HTTP LAN pages). Both give the same digest of the UTF-8 bytes.
//
// The journal chain is extended inside IndexedDB transactions: awaiting WebCrypto there would let the transaction
// commit before the entry is added, so those appends use the synchronous form.
import { sha256 } from '@noble/hashes/sha2.js';
import { bytesToHex } from '@noble/hashes/utils.js';

const encodeur = new TextEncoder();

/** Synchronous digest, safe inside a database transaction. */
export function empreinteSha256Sync(texte: string): string {
  return bytesToHex(sha256(encodeur.encode(texte)));
}

function subtil(): SubtleCrypto | undefined {
  return typeof crypto !== 'undefined' && crypto.subtle ? crypto.subtle : undefined;
}

/** 64 lower-case hex digits of the SHA-256 of the text's UTF-8 encoding. */
export async function empreinteSha256(texte: string): Promise<string> {
  const s = subtil();
  if (!s) return empreinteSha256Sync(texte);
  const octets = new Uint8Array(await s.digest('SHA-256', encodeur.encode(texte)));
  return bytesToHex(octets);
}
