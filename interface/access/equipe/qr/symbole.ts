// The QR Code symbol of a text, restricted to what a join link needs: byte mode, error correction level L,
// versions 1 to 8, always mask 0 (no penalty scoring), hence one fixed format value. A text longer than version 8
// holds is cut to its first 192 bytes. The result is the module matrix, true for dark, [row][column].
import { codewordsCorrection } from './reedSolomon';

export const VERSION_MAX = 8;
export const OCTETS_MAX = 192;

/** Per version 1 to 8 at level L: data codewords, blocks, error-correction codewords per block. */
const CODEWORDS_DONNEES = [19, 34, 55, 80, 108, 136, 156, 194] as const;
const CORRECTION_PAR_BLOC = [7, 10, 15, 20, 26, 18, 20, 24] as const;
const centresAlignement: readonly (readonly number[])[] = [[], [6, 18], [6, 22], [6, 26], [6, 30], [6, 34], [6, 22, 38], [6, 24, 42]];
/** Level L with mask 0, its BCH bits and the standard XOR already applied. */
export const FORMAT_L_MASQUE_0 = 30660;
/** Versions 7 and 8 carry their number with BCH bits in two 6 × 3 areas. */
export const INFORMATION_VERSION: Readonly<Record<number, number>> = { 7: 31892, 8: 34236 };

export interface Symbole {
  version: number;
  taille: number;
  modules: boolean[][];
}

export function blocsDeVersion(version: number): number {
  return version >= 6 ? 2 : 1;
}

/** The smallest version whose data capacity holds the bytes plus the mode and count header. */
export function choisirVersion(nombreOctets: number): number {
  const i = CODEWORDS_DONNEES.findIndex((capacite) => capacite >= nombreOctets + 2);
  return i === -1 ? VERSION_MAX : i + 1;
}

export function octetsDuTexte(texte: string): Uint8Array {
  const tous = new TextEncoder().encode(texte);
  return tous.length > OCTETS_MAX ? tous.slice(0, OCTETS_MAX) : tous;
}

/** Mode 0100, 8-bit count, the bytes, terminator, byte boundary, then the pad bytes 236 and 17 alternately. */
export function codewordsDonnees(octets: Uint8Array, version: number): Uint8Array {
  const capacite = CODEWORDS_DONNEES[version - 1];
  const bits: number[] = [];
  const ajouter = (valeur: number, longueur: number) => {
    for (let i = longueur - 1; i >= 0; i--) bits.push((valeur >>> i) & 1);
  };
  ajouter(0b0100, 4);
  ajouter(octets.length, 8);
  for (const o of octets) ajouter(o, 8);
  ajouter(0, Math.min(4, capacite * 8 - bits.length));
  ajouter(0, (8 - (bits.length % 8)) % 8);
  const resultat = new Uint8Array(capacite);
  let n = 0;
  for (; n < bits.length / 8; n++) {
    let octet = 0;
    for (let b = 0; b < 8; b++) octet = (octet << 1) | bits[n * 8 + b];
    resultat[n] = octet;
  }
  for (let pad = 0; n < capacite; n++, pad ^= 1) resultat[n] = pad === 0 ? 236 : 17;
  return resultat;
}

/** Splits into equal blocks, adds each block's correction, then interleaves data and correction block by block. */
export function sequenceFinale(donnees: Uint8Array, version: number): Uint8Array {
  const nbBlocs = blocsDeVersion(version);
  const degre = CORRECTION_PAR_BLOC[version - 1];
  const parBloc = donnees.length / nbBlocs;
  const blocs = Array.from({ length: nbBlocs }, (_, b) => donnees.subarray(b * parBloc, (b + 1) * parBloc));
  const corrections = blocs.map((bloc) => codewordsCorrection(bloc, degre));
  const sortie: number[] = [];
  for (let i = 0; i < parBloc; i++) for (const bloc of blocs) sortie.push(bloc[i]);
  for (let i = 0; i < degre; i++) for (const c of corrections) sortie.push(c[i]);
  return Uint8Array.from(sortie);
}

class Grille {
  readonly modules: boolean[][];
  readonly fonction: boolean[][];
  constructor(readonly taille: number) {
    this.modules = Array.from({ length: taille }, () => new Array<boolean>(taille).fill(false));
    this.fonction = Array.from({ length: taille }, () => new Array<boolean>(taille).fill(false));
  }
  poser(ligne: number, colonne: number, sombre: boolean): void {
    this.modules[ligne][colonne] = sombre;
    this.fonction[ligne][colonne] = true;
  }
}

function poserRepere(g: Grille, haut: number, gauche: number): void {
  // 7 × 7 finder and its one-module light separator, clipped at the symbol's edge.
  for (let dl = -1; dl <= 7; dl++) {
    for (let dc = -1; dc <= 7; dc++) {
      const l = haut + dl;
      const c = gauche + dc;
      if (l < 0 || c < 0 || l >= g.taille || c >= g.taille) continue;
      const dedans = dl >= 0 && dl <= 6 && dc >= 0 && dc <= 6;
      const anneau = dl === 0 || dl === 6 || dc === 0 || dc === 6;
      const coeur = dl >= 2 && dl <= 4 && dc >= 2 && dc <= 4;
      g.poser(l, c, dedans && (anneau || coeur));
    }
  }
}

function poserAlignement(g: Grille, ligne: number, colonne: number): void {
  for (let dl = -2; dl <= 2; dl++) {
    for (let dc = -2; dc <= 2; dc++) g.poser(ligne + dl, colonne + dc, Math.max(Math.abs(dl), Math.abs(dc)) !== 1);
  }
}

const bit = (valeur: number, i: number) => ((valeur >>> i) & 1) === 1;

function poserFormat(g: Grille): void {
  const f = FORMAT_L_MASQUE_0;
  const n = g.taille;
  // First copy, around the upper-left finder.
  for (let i = 0; i <= 5; i++) g.poser(i, 8, bit(f, i));
  g.poser(7, 8, bit(f, 6));
  g.poser(8, 8, bit(f, 7));
  g.poser(8, 7, bit(f, 8));
  for (let i = 9; i < 15; i++) g.poser(8, 14 - i, bit(f, i));
  // Second copy, split between the upper-right and lower-left finders.
  for (let i = 0; i < 8; i++) g.poser(8, n - 1 - i, bit(f, i));
  for (let i = 8; i < 15; i++) g.poser(n - 15 + i, 8, bit(f, i));
  g.poser(n - 8, 8, true); // the dark module
}

function poserVersion(g: Grille, version: number): void {
  const v = INFORMATION_VERSION[version];
  if (v === undefined) return;
  for (let i = 0; i < 18; i++) {
    const a = g.taille - 11 + (i % 3);
    const b = Math.floor(i / 3);
    g.poser(b, a, bit(v, i)); // above-right area: 6 rows × 3 columns
    g.poser(a, b, bit(v, i)); // lower-left area: 3 rows × 6 columns
  }
}

function poserMotifs(g: Grille, version: number): void {
  const n = g.taille;
  for (let i = 0; i < n; i++) {
    g.poser(6, i, i % 2 === 0);
    g.poser(i, 6, i % 2 === 0);
  }
  poserRepere(g, 0, 0);
  poserRepere(g, 0, n - 7);
  poserRepere(g, n - 7, 0);
  const centres = centresAlignement[version - 1];
  const dernier = centres.length - 1;
  for (let i = 0; i <= dernier; i++) {
    for (let j = 0; j <= dernier; j++) {
      const surRepere = (i === 0 && j === 0) || (i === 0 && j === dernier) || (i === dernier && j === 0);
      if (!surRepere) poserAlignement(g, centres[i], centres[j]);
    }
  }
  poserFormat(g);
  poserVersion(g, version);
}

/** Two-column zig-zag from the lower-right corner, skipping the vertical timing column; leftovers stay light. */
function placerDonnees(g: Grille, sequence: Uint8Array): void {
  const n = g.taille;
  const totalBits = sequence.length * 8;
  let i = 0;
  for (let droite = n - 1; droite >= 1; droite -= 2) {
    if (droite === 6) droite = 5;
    const montant = ((droite + 1) & 2) === 0;
    for (let k = 0; k < n; k++) {
      const ligne = montant ? n - 1 - k : k;
      for (let j = 0; j < 2; j++) {
        const colonne = droite - j;
        if (g.fonction[ligne][colonne]) continue;
        if (i < totalBits) {
          g.modules[ligne][colonne] = bit(sequence[i >>> 3], 7 - (i & 7));
          i++;
        }
      }
    }
  }
}

/** Mask pattern 0: every data module whose row plus column is even is inverted. */
function masquer(g: Grille): void {
  for (let l = 0; l < g.taille; l++) {
    for (let c = 0; c < g.taille; c++) {
      if (!g.fonction[l][c] && (l + c) % 2 === 0) g.modules[l][c] = !g.modules[l][c];
    }
  }
}

export function symboleQr(texte: string): Symbole {
  const octets = octetsDuTexte(texte);
  const version = choisirVersion(octets.length);
  const taille = 17 + 4 * version;
  const g = new Grille(taille);
  poserMotifs(g, version);
  placerDonnees(g, sequenceFinale(codewordsDonnees(octets, version), version));
  masquer(g);
  return { version, taille, modules: g.modules };
}
