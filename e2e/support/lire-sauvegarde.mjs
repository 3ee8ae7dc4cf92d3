#!/usr/bin/env node
// An independent reader of the backup format, with nothing but Node's own crypto: PBKDF2-HMAC-SHA-256 over the
// phrase's UTF-8 bytes and the file's salt, then AES-256-GCM with the file's IV, the last 16 bytes being the tag.
// Prints the plaintext JSON; exits 1 when the phrase or the bytes are wrong.
//   node e2e/support/lire-sauvegarde.mjs <fichier> <phrase>
import { createDecipheriv, pbkdf2Sync } from 'node:crypto';
import { readFileSync } from 'node:fs';

/**
 * @param {string} texte the backup file's text
 * @param {string} phrase
 * @returns {unknown} the plaintext object
 */
export function lireSauvegarde(texte, phrase) {
  const e = JSON.parse(texte);
  const iterations = e.iterations || 600_000;
  const cle = pbkdf2Sync(Buffer.from(phrase, 'utf8'), Buffer.from(e.sel), iterations, 32, 'sha256');
  const donnees = Buffer.from(e.donnees);
  const d = createDecipheriv('aes-256-gcm', cle, Buffer.from(e.iv));
  d.setAuthTag(donnees.subarray(donnees.length - 16));
  const clair = Buffer.concat([d.update(donnees.subarray(0, donnees.length - 16)), d.final()]);
  return JSON.parse(clair.toString('utf8'));
}

if (process.argv[1] && import.meta.url.endsWith(process.argv[1].split('/').pop() ?? '')) {
  const [fichier, phrase] = process.argv.slice(2);
  try {
    process.stdout.write(JSON.stringify(lireSauvegarde(readFileSync(fichier, 'utf8'), phrase)));
  } catch (e) {
    process.stderr.write(`Sauvegarde illisible : ${e instanceof Error ? e.message : String(e)}\n`);
    process.exit(1);
  }
}
