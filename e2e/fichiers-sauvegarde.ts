// Backup files made by the test itself, as another installation or an attacker would hand them over: encrypted with
// node's own crypto in the format's exact layout, so the page under test is the only reader. Also a watch on a file
// that tells whether any process read its bytes.
import { spawn } from 'node:child_process';
import { createCipheriv, pbkdf2Sync, randomBytes } from 'node:crypto';
import { closeSync, ftruncateSync, mkdtempSync, openSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';

/** The envelope's bytes as the format writes them: JSON indented by two spaces, one byte per line. */
export function texteEnveloppe(iterations: number, sel: Buffer, iv: Buffer, donnees: Buffer): Buffer {
  const e = { version: 1, algorithme: 'AES-256-GCM', kdf: 'PBKDF2-SHA-256', iterations, sel: [...sel], iv: [...iv], donnees: [...donnees] };
  return Buffer.from(JSON.stringify(e, null, 2));
}

/** A valid backup of this plaintext under this phrase, derived with the format's 600,000 iterations. */
export function sauvegardeChiffree(clair: object, phrase: string): Buffer {
  const sel = randomBytes(16);
  const iv = randomBytes(12);
  const cle = pbkdf2Sync(Buffer.from(phrase, 'utf8'), sel, 600_000, 32, 'sha256');
  const c = createCipheriv('aes-256-gcm', cle, iv);
  const donnees = Buffer.concat([c.update(JSON.stringify(clair), 'utf8'), c.final(), c.getAuthTag()]);
  return texteEnveloppe(600_000, sel, iv, donnees);
}

/** A file of `octets` bytes that takes no disk space (a hole): only its size is real until someone reads it. */
export function fichierCreux(octets: number): { chemin: string; effacer(): void } {
  const dossier = mkdtempSync(join(tmpdir(), 'korval-creux-'));
  const chemin = join(dossier, 'enorme.json');
  const fd = openSync(chemin, 'w');
  try {
    ftruncateSync(fd, octets);
  } finally {
    closeSync(fd);
  }
  return { chemin, effacer: () => rmSync(dossier, { recursive: true, force: true }) };
}

/**
 * Counts reads of a file's bytes by any process (inotify's access events), from the moment the promise resolves.
 */
export async function surveillerLectures(chemin: string): Promise<{ lectures(): number; arreter(): void }> {
  const script = fileURLToPath(new URL('./support/lectures-fichier.py', import.meta.url));
  const veille = spawn('python3', [script, chemin], { stdio: ['ignore', 'pipe', 'inherit'] });
  let sortie = '';
  veille.stdout.on('data', (d: Buffer) => (sortie += d.toString()));
  await new Promise<void>((ok, ko) => {
    veille.on('exit', (code) => ko(new Error(`surveillance de ${chemin} arrêtée (code ${code})`)));
    const attendre = () => (sortie.startsWith('pret\n') ? ok() : setTimeout(attendre, 20));
    attendre();
  });
  return {
    lectures: () => sortie.split('\n').filter((l) => l === 'lu').length,
    arreter: () => veille.kill(),
  };
}
