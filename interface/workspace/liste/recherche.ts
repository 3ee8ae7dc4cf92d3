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

/**
 * A search that remembers its last answer: when the same list is searched again with a longer query (the user
 * typing on), only the previous matches are tested.
 */
export function rechercheIncrementale<T extends Valeurs>(): (fiches: readonly T[], recherche: string) => readonly T[] {
  let derniere: { fiches: readonly T[]; q: string; resultat: readonly T[] } | null = null;
  return (fiches, recherche) => {
    const q = normaliser(recherche).trim();
    const base = derniere && derniere.fiches === fiches && derniere.q !== '' && q.startsWith(derniere.q) ? derniere.resultat : fiches;
    const resultat = q === '' ? fiches : base.filter((f) => texteRecherche(f).includes(q));
    derniere = { fiches, q, resultat };
    return resultat;
  };
}
