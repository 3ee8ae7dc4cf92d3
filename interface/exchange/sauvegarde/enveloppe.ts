// The backup file: an envelope around the AES-GCM output, written as JSON indented with two spaces, every byte of
// salt, IV and ciphertext on its own line. Other installations read these files, so the bytes written are exactly
// those of JSON.stringify(envelope, null, 2) with the arrays as plain integer lists; they are produced slice by slice
// because the ciphertext of a large backup makes tens of megabytes of text. In memory the three byte lists stay
// typed arrays.
import { ceder, ErreurTropVolumineux } from '../octets';
import { refusTailleFichier } from '../tailleFichier';
import { MESSAGE_ITERATIONS_REFUSEES } from './issues';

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

/** The file's bytes, identical to the UTF-8 of JSON.stringify with two-space indentation. */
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

/**
 * The file's bytes, unless the restore would refuse a file of that size: such a file would be reported as a
 * backup and, among automatic ones, kept by rotation in place of older files that open.
 */
export function exigerRelisible(octets: Uint8Array): Uint8Array {
  if (refusTailleFichier(octets.length, 'sauvegarde')) throw new ErreurTropVolumineux();
  return octets;
}

/** `refus`: a sentence of its own for a file refused for a stated reason; without it the file is just invalid. */
export type LectureEnveloppe = { ok: true; enveloppe: EnveloppeSauvegarde } | { ok: false; refus?: string };

/**
 * Everything but `donnees` is a few hundred bytes in a file of ours (version, names, count, 16 + 12 bytes). Larger
 * parts are parsed the ordinary way, which takes about ten times the text in memory: a file built to be parsed
 * that way is refused instead.
 */
const TAILLE_MAX_HORS_DONNEES = 64 * 1024;

const estOctet = (v: unknown): v is number => typeof v === 'number' && Number.isInteger(v) && v >= 0 && v <= 255;

function octets(v: unknown): Uint8Array | null {
  if (v instanceof Uint8Array) return v;
  if (!Array.isArray(v) || !v.every(estOctet)) return null;
  return Uint8Array.from(v);
}

/**
 * The byte list of `donnees`, read by hand from a file written as ours are: JSON.parse over millions of lines would
 * hold the page for a long moment. Anything unexpected gives null and the whole text is parsed the ordinary way.
 * The ciphertext is authenticated, so bytes read from the wrong place could only make decryption fail.
 */
async function lireDonneesRapide(texte: string, pause: () => Promise<void>): Promise<{ reste: string; donnees: Uint8Array } | null> {
  const cle = texte.lastIndexOf('"donnees"');
  if (cle < 0) return null;
  let i = cle + 9;
  const blanc = (c: number) => c === 32 || c === 10 || c === 13 || c === 9;
  while (i < texte.length && blanc(texte.charCodeAt(i))) i++;
  if (texte[i] !== ':') return null;
  i++;
  while (i < texte.length && blanc(texte.charCodeAt(i))) i++;
  if (texte[i] !== '[') return null;
  const debut = i;
  const sortie = new Uint8Array(Math.ceil((texte.length - i) / 2));
  let n = 0;
  let valeur = -1;
  let attendVirgule = false;
  for (i = debut + 1; i < texte.length; i++) {
    if (i % (1024 * 1024) === 0) await pause();
    const c = texte.charCodeAt(i);
    if (c >= 48 && c <= 57) {
      if (attendVirgule && valeur < 0) return null;
      valeur = valeur < 0 ? c - 48 : valeur * 10 + (c - 48);
      if (valeur > 255) return null;
      continue;
    }
    if (valeur >= 0) {
      sortie[n++] = valeur;
      valeur = -1;
      attendVirgule = true;
    }
    if (blanc(c)) continue;
    if (c === 44 && attendVirgule) attendVirgule = false;
    else if (c === 93 && (attendVirgule || n === 0)) break;
    else return null;
  }
  if (texte[i] !== ']') return null;
  return { reste: texte.slice(0, debut) + '[]' + texte.slice(i + 1), donnees: sortie.slice(0, n) };
}

/**
 * Reads a backup file's text. Refused: not JSON, not an object, salt, IV or data that are not byte lists, a file
 * written by a newer format than this one, whose content this version could misread, and an iteration count other
 * than the format's own (missing or 0 reads as 600,000). Every writer of this format derives with 600,000
 * iterations, and the count is the reader's cost: 2^32 − 1 keeps WebCrypto busy for over half an hour, so any
 * other number is refused, with a sentence of its own, before anything is derived.
 */
export async function lireEnveloppe(texte: string, pause: () => Promise<void> = ceder): Promise<LectureEnveloppe> {
  let brut: unknown;
  let donnees: Uint8Array | null = null;
  try {
    const rapide = await lireDonneesRapide(texte, pause);
    if (rapide) {
      if (rapide.reste.length > TAILLE_MAX_HORS_DONNEES) return { ok: false };
      const objet = JSON.parse(rapide.reste) as unknown;
      const vide =
        objet &&
        typeof objet === 'object' &&
        Array.isArray((objet as { donnees?: unknown }).donnees) &&
        (objet as { donnees: unknown[] }).donnees.length === 0;
      if (vide) {
        brut = objet;
        donnees = rapide.donnees;
      }
    }
    if (donnees === null) {
      if (texte.length > TAILLE_MAX_HORS_DONNEES) return { ok: false };
      brut = JSON.parse(texte);
    }
  } catch {
    return { ok: false };
  }
  if (!brut || typeof brut !== 'object' || Array.isArray(brut)) return { ok: false };
  const e = brut as Record<string, unknown>;
  if (typeof e.version === 'number' && e.version > VERSION_ENVELOPPE) return { ok: false };
  const sel = octets(e.sel);
  const iv = octets(e.iv);
  donnees ??= octets(e.donnees);
  const iterations = e.iterations === undefined || e.iterations === 0 ? ITERATIONS_SAUVEGARDE : e.iterations;
  if (!sel || !iv || !donnees || iv.length === 0 || donnees.length < 16) return { ok: false };
  if (typeof iterations !== 'number' || !Number.isInteger(iterations) || iterations < 1) return { ok: false };
  if (iterations !== ITERATIONS_SAUVEGARDE) return { ok: false, refus: MESSAGE_ITERATIONS_REFUSEES };
  return {
    ok: true,
    enveloppe: {
      version: typeof e.version === 'number' ? e.version : VERSION_ENVELOPPE,
      algorithme: typeof e.algorithme === 'string' ? e.algorithme : ALGORITHME,
      kdf: typeof e.kdf === 'string' ? e.kdf : KDF,
      iterations,
      sel,
      iv,
      donnees,
    },
  };
}
