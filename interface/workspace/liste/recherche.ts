// Search and status filter of a module list. The search text is matched against every property of a record,
// envelope included, so a part of an id or of a timestamp finds its record too. The normalised text of each record
// is kept per record object: a keystroke in a list of thousands then costs one substring test per record.
import type { DefinitionChamp, DefinitionModule, Valeurs } from '../../data/modele/types';

export const FILTRE_TOUS = 'TOUS';

const MARQUES = /[\u0300-\u036f]/g;

/** Accent- and case-insensitive form of a text (canonical decomposition, combining marks dropped). */
export function normaliser(texte: string): string {
  return texte.normalize('NFD').replace(MARQUES, '').toLowerCase();
}

const textes = new WeakMap<object, string>();

/** Every property value as text (missing as empty), joined with one space, normalised. */
export function texteRecherche(fiche: Valeurs): string {
  let t = textes.get(fiche);
  if (t === undefined) {
    t = normaliser(
      Object.values(fiche)
        .map((v) => (v === undefined || v === null ? '' : String(v)))
        .join(' '),
    );
    textes.set(fiche, t);
  }
  return t;
}

// Per list: its records' texts in list order, filled a slice at a time between frames or at once by a keystroke.
// Lists are never changed once read, so a list shown again (kept records, the same sort) keeps its texts.
const textesParListe = new WeakMap<readonly Valeurs[], string[]>();

function textesJusqua(fiches: readonly Valeurs[], fin: number): string[] {
  let t = textesParListe.get(fiches);
  if (!t) textesParListe.set(fiches, (t = []));
  for (let i = t.length; i < Math.min(fin, fiches.length); i++) t.push(texteRecherche(fiches[i]));
  return t;
}

/** The search texts of a list, in its order: `textesListe(l)[i]` is `texteRecherche(l[i])`. */
export function textesListe(fiches: readonly Valeurs[]): readonly string[] {
  return textesJusqua(fiches, fiches.length);
}

export function filtrerRecherche<T extends Valeurs>(fiches: readonly T[], recherche: string): readonly T[] {
  const q = normaliser(recherche).trim();
  if (q === '') return fiches;
  return fiches.filter((f) => texteRecherche(f).includes(q));
}

/** The module's status field: its first field of type `statut`. */
export function champStatut(def: Pick<DefinitionModule, 'champs'>): DefinitionChamp | undefined {
  return def.champs.find((c) => c.type === 'statut');
}

/** `enAlerte`: when given, the filter finds the records it names as well as those carrying the status. */
export function filtrerStatut<T extends Valeurs>(
  fiches: readonly T[],
  cleStatut: string | undefined,
  filtre: string,
  enAlerte?: (f: T) => boolean,
): readonly T[] {
  if (!cleStatut || filtre === FILTRE_TOUS) return fiches;
  return fiches.filter((f) => String(f[cleStatut] ?? '') === filtre || enAlerte?.(f) === true);
}

/** What a search answer is made of: the list searched and the positions of the matches in it, ascending. */
export interface OrigineRecherche {
  liste: readonly Valeurs[];
  rangs: Uint32Array;
}

const origines = new WeakMap<readonly Valeurs[], OrigineRecherche>();

/** The list and positions a search answer came from (undefined for any other list): its figures are read there. */
export function origineRecherche(reponse: readonly Valeurs[]): OrigineRecherche | undefined {
  return origines.get(reponse);
}

/** Answers kept per list: enough for a few words typed and erased, bounded for lists of 100 000 records. */
export const REPONSES_GARDEES = 16;

/** An answer as far as a bounded search got: the first matches in list order, and whether that is all of them. */
export interface Reponse<T> {
  fiches: readonly T[];
  complete: boolean;
}

export interface Recherche<T> {
  /** The whole answer. */
  (fiches: readonly T[], recherche: string): readonly T[];
  /**
   * Tests records for about `budget` ms (at least one batch): the matches found so far. Called again with the same
   * list and query, it goes on where it stopped; another query drops the unfinished one.
   */
  borne(fiches: readonly T[], recherche: string, budget: number): Reponse<T>;
}

interface EnCours {
  q: string;
  /** Positions to test, ascending (every position when null), and how many were tested. */
  candidats: Uint32Array | null;
  testes: number;
  trouves: Uint32Array;
  n: number;
}

function rangees<T>(fiches: readonly T[], rangs: Uint32Array): T[] {
  const resultat = new Array<T>(rangs.length);
  for (let k = 0; k < rangs.length; k++) resultat[k] = fiches[rangs[k]];
  return resultat;
}

/**
 * A search that remembers its answers for the list it last searched: a query already answered (the user erasing
 * back) costs nothing, and any other is tested only against the matches of the narrowest answered query it contains
 * (the user typing on), so a keystroke's work follows the matches rather than the list. The same query on the same
 * list answers the same array. Records are tested in list order, `lot` at a time, so a bounded search has found the
 * first matches of the list and its later steps only add matches after them.
 */
export function rechercheIncrementale<T extends Valeurs>(gardees = REPONSES_GARDEES, lot = 512): Recherche<T> {
  let liste: readonly T[] | null = null;
  const reponses = new Map<string, { rangs: Uint32Array; fiches: readonly T[] }>();
  let enCours: EnCours | null = null;

  const borne = (fiches: readonly T[], recherche: string, budget: number): Reponse<T> => {
    const q = normaliser(recherche).trim();
    if (q === '') return { fiches, complete: true };
    if (fiches !== liste) {
      liste = fiches;
      reponses.clear();
      enCours = null;
    }
    const connue = reponses.get(q);
    if (connue) {
      // Most recently used last: the oldest answer is the one dropped.
      reponses.delete(q);
      reponses.set(q, connue);
      return { fiches: connue.fiches, complete: true };
    }
    if (enCours?.q !== q) {
      let candidats: Uint32Array | null = null;
      for (const [autre, r] of reponses) if (q.includes(autre) && (!candidats || r.rangs.length < candidats.length)) candidats = r.rangs;
      enCours = { q, candidats, testes: 0, trouves: new Uint32Array(candidats ? candidats.length : fiches.length), n: 0 };
    }
    const e = enCours;
    const total = e.candidats ? e.candidats.length : fiches.length;
    const limite = performance.now() + budget;
    do {
      const fin = Math.min(total, e.testes + lot);
      if (e.candidats) {
        // Candidates come from a whole answer of this list: every text up to them is prepared.
        const textes = textesJusqua(fiches, 0);
        for (let k = e.testes; k < fin; k++) if (textes[e.candidats[k]].includes(q)) e.trouves[e.n++] = e.candidats[k];
      } else {
        // Texts not yet prepared between frames are prepared here, as far as this batch goes.
        const textes = textesJusqua(fiches, fin);
        for (let i = e.testes; i < fin; i++) if (textes[i].includes(q)) e.trouves[e.n++] = i;
      }
      e.testes = fin;
    } while (e.testes < total && performance.now() < limite);
    if (e.testes < total) {
      // Built only when read: the steps between frames ask only whether the answer is whole.
      const { trouves, n } = e;
      return {
        get fiches() {
          return rangees(fiches, trouves.subarray(0, n));
        },
        complete: false,
      };
    }
    enCours = null;
    const rangs = e.trouves.slice(0, e.n);
    const resultat = rangees(fiches, rangs);
    reponses.set(q, { rangs, fiches: resultat });
    origines.set(resultat, { liste: fiches, rangs });
    if (reponses.size > gardees) reponses.delete(reponses.keys().next().value!);
    return { fiches: resultat, complete: true };
  };

  const chercher = (fiches: readonly T[], recherche: string) => borne(fiches, recherche, Infinity).fiches;
  return Object.assign(chercher, { borne });
}

/**
 * Prepares the search texts of a list between frames, a few milliseconds at a time, from after the next frame on:
 * a list of records read afresh shows before their texts are ready, and the first keystroke finds them done (or
 * finishes them). Answers the function that stops it.
 */
export function preparerTextesPeuAPeu(fiches: readonly Valeurs[], tranche = 8): () => void {
  let minuterie: ReturnType<typeof setTimeout> | undefined;
  let image: number | undefined;
  const suite = () => {
    const fin = performance.now() + tranche;
    let faits = textesJusqua(fiches, 0).length;
    while (faits < fiches.length && performance.now() < fin) faits = textesJusqua(fiches, faits + 64).length;
    if (faits < fiches.length) minuterie = setTimeout(suite, 0);
  };
  if (typeof requestAnimationFrame === 'function') image = requestAnimationFrame(() => (minuterie = setTimeout(suite, 0)));
  else minuterie = setTimeout(suite, 0);
  return () => {
    if (image !== undefined) cancelAnimationFrame(image);
    clearTimeout(minuterie);
  };
}
