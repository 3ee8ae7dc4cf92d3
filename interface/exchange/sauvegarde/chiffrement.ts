// Encrypting the backup's plaintext and opening it again. The pass phrase is used exactly as typed and never kept.
import { ALGORITHME, ITERATIONS_SAUVEGARDE, KDF, VERSION_ENVELOPPE, type EnveloppeSauvegarde } from './enveloppe';
import { moteurDisponible, type MoteurCrypto } from './moteurs';

export const LONGUEUR_MIN_PHRASE = 6;
export const ERREUR_PHRASE_COURTE = 'La phrase de sauvegarde doit contenir au moins 6 caractères.';

function aleatoire(n: number): Uint8Array {
  const o = new Uint8Array(n);
  crypto.getRandomValues(o);
  return o;
}

export function phraseAcceptable(phrase: unknown): phrase is string {
  return typeof phrase === 'string' && phrase.length >= LONGUEUR_MIN_PHRASE;
}

/** AES-256-GCM of the compact UTF-8 JSON of the plaintext, under a key derived from the phrase. */
export async function chiffrerSauvegarde(
  clair: unknown,
  phrase: string,
  iterations: number = ITERATIONS_SAUVEGARDE,
  moteur: MoteurCrypto = moteurDisponible(),
): Promise<EnveloppeSauvegarde> {
  if (!phraseAcceptable(phrase)) throw new Error(ERREUR_PHRASE_COURTE);
  const sel = aleatoire(16);
  const iv = aleatoire(12);
  const cle = await moteur.deriverCle(phrase, sel, iterations);
  const donnees = await moteur.chiffrer(cle, iv, new TextEncoder().encode(JSON.stringify(clair)));
  return { version: VERSION_ENVELOPPE, algorithme: ALGORITHME, kdf: KDF, iterations, sel, iv, donnees };
}

/** The plaintext object; rejects on a wrong phrase, altered bytes, or a decrypted text that is not JSON. */
export async function dechiffrerSauvegarde(
  e: EnveloppeSauvegarde,
  phrase: string,
  moteur: MoteurCrypto = moteurDisponible(),
): Promise<unknown> {
  const cle = await moteur.deriverCle(phrase, e.sel, e.iterations || ITERATIONS_SAUVEGARDE);
  const clair = await moteur.dechiffrer(cle, e.iv, e.donnees);
  return JSON.parse(new TextDecoder('utf-8', { fatal: true }).decode(clair));
}
