// The backup file: an envelope around the AES-GCM output, written as JSON indented with two spaces, every byte of
// salt, IV and ciphertext on its own line. Other installations read these files, so the bytes written are exactly
// those of JSON.stringify(envelope, null, 2) with the arrays as plain integer lists; they are produced slice by slice
// because the ciphertext of a large backup makes tens of megabytes of text. In memory the three byte lists stay
// typed arrays.
import { ceder, ErreurTropVolumineux } from '../octets';
import { refusTailleFichier } from '../tailleFichier';

export const ITERATIONS_SAUVEGARDE = 600_000;
export const ALGORITHME = 'AES-256-GCM';
export const KDF = 'PBKDF2-SHA-256';
export const VERSION_ENVELOPPE = 1;

export interface EnveloppeSauvegarde {
  version: number;
  algorithme: string;
  kdf: string;
  iterations: number;
  sel: Uint8Array;
  iv: Uint8Array;
  donnees: Uint8Array;
}

export function nomFichierSauvegarde(ms: number = Date.now()): string {
  return `fsv-sauvegarde-${ms}.korval.json`;
}

const encodeur = new TextEncoder();

/** The digits of every byte value, and the file length each value's line takes ("    12,\n"). */
const CHIFFRES = Array.from({ length: 256 }, (_, v) => Array.from(String(v), (c) => c.charCodeAt(0)));
const OCTETS_PAR_TRANCHE = 256 * 1024;

function tailleTableau(o: Uint8Array): number {
  if (o.length === 0) return 2; // []
  let n = 2 + 3 - 1; // "[\n" and "  ]", no comma after the last element
  for (let i = 0; i < o.length; i++) n += 6 + CHIFFRES[o[i]].length;
  return n;
}

/**
 * The file's bytes, identical to the UTF-8 of JSON.stringify with two-space indentation. A file the restore would
 * refuse for its size is not made (ErreurTropVolumineux): among automatic backups, rotation would keep it in place of
 * older files that open.
 */
export async function octetsFichierSauvegarde(e: EnveloppeSauvegarde, pause: () => Promise<void> = ceder): Promise<Uint8Array> {
  const entete = (cle: string) => encodeur.encode(`  ${JSON.stringify(cle)}: `);
  const tete = encodeur.encode(
    `{\n  "version": ${JSON.stringify(e.version)},\n  "algorithme": ${JSON.stringify(e.algorithme)},\n` +
      `  "kdf": ${JSON.stringify(e.kdf)},\n  "iterations": ${JSON.stringify(e.iterations)},\n`,
  );
  const tableaux: [string, Uint8Array][] = [
    ['sel', e.sel],
    ['iv', e.iv],
    ['donnees', e.donnees],
  ];
  let total = tete.length + 1; // the closing "}", with no line feed after it, as JSON.stringify writes it
  for (const [cle, o] of tableaux) total += entete(cle).length + tailleTableau(o) + 2; // ",\n" or "\n"
  total -= 1; // the last member has no comma
  if (refusTailleFichier(total, 'sauvegarde')) throw new ErreurTropVolumineux();
  const sortie = new Uint8Array(total);
  let p = 0;
  const ecrire = (b: Uint8Array) => {
    sortie.set(b, p);
    p += b.length;
  };
  ecrire(tete);
  for (let t = 0; t < tableaux.length; t++) {
    const [cle, o] = tableaux[t];
    ecrire(entete(cle));
    if (o.length === 0) ecrire(encodeur.encode('[]'));
    else {
      ecrire(encodeur.encode('[\n'));
      for (let i = 0; i < o.length; i++) {
        sortie[p++] = 32;
        sortie[p++] = 32;
        sortie[p++] = 32;
        sortie[p++] = 32;
        const chiffres = CHIFFRES[o[i]];
        for (let k = 0; k < chiffres.length; k++) sortie[p++] = chiffres[k];
        if (i < o.length - 1) sortie[p++] = 44;
        sortie[p++] = 10;
        if (i % OCTETS_PAR_TRANCHE === OCTETS_PAR_TRANCHE - 1) await pause();
      }
      ecrire(encodeur.encode('  ]'));
    }
    ecrire(encodeur.encode(t === tableaux.length - 1 ? '\n' : ',\n'));
  }
  ecrire(encodeur.encode('}'));
  return sortie;
}
