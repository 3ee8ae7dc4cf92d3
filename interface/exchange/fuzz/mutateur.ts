// Random and mutated inputs for the property tests of the file readers: a small seeded generator in the manner of
// libFuzzer's mutations (bytes flipped, inserted, removed, repeated, cut; pieces of the format's own vocabulary
// inserted; two inputs spliced), so a failure names its seed and replays exactly.

/** mulberry32: a 32-bit state, enough for test inputs, and the same sequence on every machine. */
export function generateur(graine: number): () => number {
  let a = graine >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

const encodeur = new TextEncoder();
const decodeur = new TextDecoder('utf-8');

/** Bytes that never were text, read the way a file picked by the user is: as UTF-8, with replacement characters. */
export function octetsAleatoires(hasard: () => number, tailleMax: number): string {
  const o = new Uint8Array(Math.floor(hasard() * tailleMax));
  for (let i = 0; i < o.length; i++) o[i] = Math.floor(hasard() * 256);
  return decodeur.decode(o);
}

/** One to eight mutations of a seed's bytes, with the format's words (`mots`) and other seeds to splice in. */
export function muter(texte: string, hasard: () => number, mots: readonly string[], autres: readonly string[]): string {
  let o = encodeur.encode(texte);
  const entier = (n: number) => Math.floor(hasard() * n);
  const inserer = (pos: number, morceau: Uint8Array) => {
    const r = new Uint8Array(o.length + morceau.length);
    r.set(o.subarray(0, pos));
    r.set(morceau, pos);
    r.set(o.subarray(pos), pos + morceau.length);
    o = r;
  };
  const n = 1 + entier(8);
  for (let k = 0; k < n; k++) {
    const pos = entier(o.length + 1);
    switch (entier(8)) {
      case 0: // one bit
        if (o.length) o[Math.min(pos, o.length - 1)] ^= 1 << entier(8);
        break;
      case 1: // one byte, any value
        if (o.length) o[Math.min(pos, o.length - 1)] = entier(256);
        break;
      case 2: // a word of the format
        inserer(pos, encodeur.encode(mots[entier(mots.length)]));
        break;
      case 3: {
        // a range removed
        const fin = Math.min(o.length, pos + 1 + entier(32));
        o = Uint8Array.from([...o.subarray(0, pos), ...o.subarray(fin)]);
        break;
      }
      case 4: {
        // a range repeated
        const fin = Math.min(o.length, pos + 1 + entier(64));
        inserer(fin, o.slice(pos, fin));
        break;
      }
      case 5: // cut short, as a copy interrupted
        o = o.slice(0, pos);
        break;
      case 6: {
        // spliced with another seed: this one's head, the other's tail
        const autre = encodeur.encode(autres[entier(autres.length)]);
        o = Uint8Array.from([...o.subarray(0, pos), ...autre.subarray(entier(autre.length + 1))]);
        break;
      }
      default: {
        // a digit run changed: lengths, versions and byte values are where readers go wrong
        const chiffres = ['0', '-1', '255', '256', '600000', '1e3', '9007199254740993', '00', '1.5'];
        inserer(pos, encodeur.encode(chiffres[entier(chiffres.length)]));
      }
    }
  }
  return decodeur.decode(o);
}

/** Values a reader must tell apart: wrong types, bounds either side, numbers JSON writes in other forms. */
const VALEURS: readonly unknown[] = [
  null,
  true,
  false,
  0,
  -1,
  1.5,
  255,
  256,
  600_000,
  2 ** 53,
  -0,
  1e300,
  '',
  'x',
  '1',
  '\u0000',
  'é',
  [],
  {},
  [1, 2, 3],
  { id: '' },
  { id: 7 },
];

/** A random JSON value, shallow, from the values above and small containers of them. */
function valeurAleatoire(hasard: () => number, profondeur = 0): unknown {
  const r = hasard();
  if (profondeur < 2 && r < 0.15) return Array.from({ length: Math.floor(hasard() * 4) }, () => valeurAleatoire(hasard, profondeur + 1));
  if (profondeur < 2 && r < 0.25) return { id: valeurAleatoire(hasard, profondeur + 1), table: valeurAleatoire(hasard, profondeur + 1) };
  // A copy: the tree is changed in place afterwards, and a shared value could come to hold itself.
  return structuredClone(VALEURS[Math.floor(hasard() * VALEURS.length)]);
}

/**
 * One to four changes to a parsed document, at random places in its tree: a value replaced by one of another kind
 * or bound, a member removed or renamed, an element repeated; written back compact or indented as ours are. Byte
 * mutations rarely keep a text valid JSON; these reach the checks behind the parse.
 */
export function muterArbre(texte: string, hasard: () => number, mots: readonly string[]): string {
  let racine: unknown;
  try {
    racine = JSON.parse(texte);
  } catch {
    return texte;
  }
  const entier = (n: number) => Math.floor(hasard() * n);
  for (let k = 1 + entier(4); k > 0; k--) {
    // Walk down a random path; stop at a leaf or at random.
    let parent: Record<string, unknown> | unknown[] | null = null;
    let cle: string | number = '';
    let noeud = racine;
    while (noeud && typeof noeud === 'object' && hasard() < 0.8) {
      const cles = Array.isArray(noeud) ? noeud.map((_, i) => i) : Object.keys(noeud);
      if (cles.length === 0) break;
      parent = noeud as Record<string, unknown> | unknown[];
      cle = cles[entier(cles.length)];
      noeud = (parent as Record<string | number, unknown>)[cle];
    }
    if (!parent) {
      racine = hasard() < 0.5 ? valeurAleatoire(hasard) : racine;
      continue;
    }
    const p = parent as Record<string | number, unknown>;
    switch (entier(4)) {
      case 0:
        p[cle] = valeurAleatoire(hasard);
        break;
      case 1:
        if (Array.isArray(parent)) parent.splice(cle as number, 1);
        else delete p[cle];
        break;
      case 2:
        if (Array.isArray(parent)) parent.splice(cle as number, 0, structuredClone(noeud));
        else {
          delete p[cle];
          p[mots[entier(mots.length)].replace(/^"|"$/g, '')] = noeud;
        }
        break;
      default:
        p[cle] = typeof noeud === 'number' ? noeud + (hasard() < 0.5 ? 1 : -1) : String(noeud);
    }
  }
  return hasard() < 0.5 ? JSON.stringify(racine) : JSON.stringify(racine, null, 2);
}

/** How many inputs a property test tries: a few seconds in the test command, more with KORVAL_FUZZ_JS_ESSAIS. */
export function nombreEssais(parDefaut: number): number {
  const v = Number(globalThis.process?.env?.KORVAL_FUZZ_JS_ESSAIS);
  return Number.isInteger(v) && v > 0 ? v : parDefaut;
}

/** The run's seed: KORVAL_FUZZ_JS_GRAINE replays a failure; otherwise a fixed one, so the test command is stable. */
export function graineDuJeu(): number {
  const v = Number(globalThis.process?.env?.KORVAL_FUZZ_JS_GRAINE);
  return Number.isInteger(v) ? v : 20261214;
}
