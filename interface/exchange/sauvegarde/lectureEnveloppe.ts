// Reading a backup file back. A large business's file is hundreds of megabytes, more than the longest text an engine
// allows, so it is read as bytes, a piece at a time as they come from the disk: the byte list of `donnees` (one value
// per line in files of ours) is parsed by hand into a typed array, and only the few hundred bytes around it are
// parsed as JSON. The ciphertext is authenticated, so bytes read from the wrong place could only make decryption fail.
import { ceder } from '../octets';
import { ALGORITHME, ITERATIONS_SAUVEGARDE, KDF, VERSION_ENVELOPPE, type EnveloppeSauvegarde } from './enveloppe';
import { MESSAGE_ITERATIONS_REFUSEES } from './issues';

/** `refus`: a sentence of its own for a file refused for a stated reason; without it the file is just invalid. */
export type LectureEnveloppe = { ok: true; enveloppe: EnveloppeSauvegarde } | { ok: false; refus?: string };

/**
 * Everything but `donnees` is a few hundred bytes in a file of ours (version, names, count, 16 + 12 bytes). A file
 * this small is parsed the ordinary way; in a larger one, what surrounds `donnees` may not be larger, since the
 * ordinary parse takes about ten times the text in memory.
 */
export const TAILLE_MAX_HORS_DONNEES = 64 * 1024;

const MOTIF_DONNEES = /"donnees"[ \t\r\n]*:[ \t\r\n]*\[/;
const VIDE = new Uint8Array(0);
// One character per byte, so an index in the text is an index in the bytes.
const unCaractereParOctet = new TextDecoder('latin1');
const utf8 = new TextDecoder();

function joindre(morceaux: Uint8Array[]): Uint8Array {
  const tout = new Uint8Array(morceaux.reduce((n, m) => n + m.length, 0));
  let p = 0;
  for (const m of morceaux) {
    tout.set(m, p);
    p += m.length;
  }
  return tout;
}

const blanc = (c: number) => c === 32 || c === 10 || c === 13 || c === 9;

/** Takes a file's bytes piece by piece, in order; `terminer` says what they hold. */
export class LecteurEnveloppe {
  /** Every byte, while the file is small enough to be parsed the ordinary way. */
  private petit: Uint8Array[] | null = [];
  private total = 0;
  private etat: 'tete' | 'donnees' | 'queue' | 'echec' = 'tete';
  /** The bytes before `donnees`' opening bracket, then those after its closing one. */
  private tete: Uint8Array = VIDE;
  private queue: Uint8Array[] = [];
  private tailleQueue = 0;
  private sortie: Uint8Array;
  private n = 0;
  private valeur = -1;
  private attendVirgule = false;

  /** `tailleAnnoncee`: the file's length when known; our files take at least six bytes per data byte. */
  constructor(tailleAnnoncee = 0) {
    this.sortie = new Uint8Array(Math.max(1024, Math.ceil(tailleAnnoncee / 6)));
  }

  ajouter(morceau: Uint8Array): void {
    this.total += morceau.length;
    if (this.petit) {
      if (this.total <= TAILLE_MAX_HORS_DONNEES) this.petit.push(morceau.slice());
      else this.petit = null;
    }
    let reste = morceau;
    if (this.etat === 'tete') reste = this.chercherDonnees(reste);
    if (this.etat === 'donnees') reste = this.lireOctets(reste);
    if (this.etat === 'queue') this.garderQueue(reste);
  }

  /** What the bytes given hold: the envelope, or why not. */
  terminer(): LectureEnveloppe {
    try {
      if (this.petit) return validerEnveloppe(JSON.parse(utf8.decode(joindre(this.petit))), null);
      if (this.etat !== 'queue') return { ok: false };
      const objet = JSON.parse(utf8.decode(joindre([this.tete, Uint8Array.of(91, 93), ...this.queue]))) as unknown;
      // The list read apart must be the file's only `donnees`: another one later would be the one JSON keeps.
      const liste = objet && typeof objet === 'object' ? (objet as { donnees?: unknown }).donnees : undefined;
      if (!Array.isArray(liste) || liste.length !== 0) return { ok: false };
      return validerEnveloppe(objet, this.sortie.subarray(0, this.n));
    } catch {
      return { ok: false };
    }
  }

  private chercherDonnees(m: Uint8Array): Uint8Array {
    const avant = this.tete.length;
    const place = TAILLE_MAX_HORS_DONNEES - avant;
    const tete = joindre([this.tete, m.subarray(0, place)]);
    const trouve = MOTIF_DONNEES.exec(unCaractereParOctet.decode(tete));
    if (!trouve) {
      if (m.length > place) this.etat = 'echec';
      else this.tete = tete;
      return VIDE;
    }
    // The earlier bytes held no match, so this one ends in the new piece.
    const fin = trouve.index + trouve[0].length;
    this.tete = tete.slice(0, fin - 1);
    this.etat = 'donnees';
    return m.subarray(fin - avant);
  }

  private lireOctets(m: Uint8Array): Uint8Array {
    for (let i = 0; i < m.length; i++) {
      const c = m[i];
      if (c >= 48 && c <= 57) {
        if (this.attendVirgule && this.valeur < 0) return this.echouer();
        this.valeur = this.valeur < 0 ? c - 48 : this.valeur * 10 + (c - 48);
        if (this.valeur > 255) return this.echouer();
        continue;
      }
      if (this.valeur >= 0) {
        this.garder(this.valeur);
        this.valeur = -1;
        this.attendVirgule = true;
      }
      if (blanc(c)) continue;
      if (c === 44 && this.attendVirgule) this.attendVirgule = false;
      else if (c === 93 && (this.attendVirgule || this.n === 0)) {
        this.etat = 'queue';
        return m.subarray(i + 1);
      } else return this.echouer();
    }
    return VIDE;
  }

  private garder(octet: number): void {
    if (this.n === this.sortie.length) {
      const plus = new Uint8Array(this.sortie.length * 2);
      plus.set(this.sortie);
      this.sortie = plus;
    }
    this.sortie[this.n++] = octet;
  }

  private garderQueue(m: Uint8Array): void {
    this.tailleQueue += m.length;
    if (this.tete.length + this.tailleQueue > TAILLE_MAX_HORS_DONNEES) this.echouer();
    else if (m.length > 0) this.queue.push(m.slice());
  }

  private echouer(): Uint8Array {
    this.etat = 'echec';
    this.queue = [];
    return VIDE;
  }
}

/** Characters of a text per piece handed to the reader. */
const CARACTERES_PAR_TRANCHE = 1 << 22;

/**
 * Reads a backup file's text. Refused: not JSON, not an object, salt, IV or data that are not byte lists, a file
 * written by a newer format than this one, whose content this version could misread, and an iteration count other
 * than the format's own (missing or 0 reads as 600,000). Every writer of this format derives with 600,000
 * iterations, and the count is the reader's cost: 2^32 − 1 keeps WebCrypto busy for over half an hour, so any
 * other number is refused, with a sentence of its own, before anything is derived.
 */
export async function lireEnveloppe(texte: string, pause: () => Promise<void> = ceder): Promise<LectureEnveloppe> {
  const lecteur = new LecteurEnveloppe(texte.length);
  const encodeur = new TextEncoder();
  for (let i = 0; i < texte.length;) {
    let fin = Math.min(texte.length, i + CARACTERES_PAR_TRANCHE);
    // A pair of surrogates cut in two would be encoded as two replacement characters.
    const code = texte.charCodeAt(fin - 1);
    if (fin < texte.length && code >= 0xd800 && code <= 0xdbff) fin--;
    lecteur.ajouter(encodeur.encode(texte.slice(i, fin)));
    i = fin;
    if (i < texte.length) await pause();
  }
  return lecteur.terminer();
}

const estOctet = (v: unknown): v is number => typeof v === 'number' && Number.isInteger(v) && v >= 0 && v <= 255;

function octets(v: unknown): Uint8Array | null {
  if (v instanceof Uint8Array) return v;
  if (!Array.isArray(v) || !v.every(estOctet)) return null;
  return Uint8Array.from(v);
}

/** The parsed file checked as `lireEnveloppe` says; `donneesLues`: `donnees` read apart (null: it is in `brut`). */
export function validerEnveloppe(brut: unknown, donneesLues: Uint8Array | null): LectureEnveloppe {
  if (!brut || typeof brut !== 'object' || Array.isArray(brut)) return { ok: false };
  const e = brut as Record<string, unknown>;
  if (typeof e.version === 'number' && e.version > VERSION_ENVELOPPE) return { ok: false };
  const sel = octets(e.sel);
  const iv = octets(e.iv);
  const donnees = donneesLues ?? octets(e.donnees);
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
