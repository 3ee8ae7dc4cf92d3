// The search of a module list, bounded per keystroke. The first letters of a query match nearly every record of a
// long list and test them all; a keystroke tests records for a few milliseconds, the table shows the first matches
// found (they are the first rows of the whole answer, in its order), and the rest is tested between frames.
import { useEffect, useMemo, useRef, useState } from 'react';
import type { Fiche } from '../../data/modele/types';
import { rechercheIncrementale } from './recherche';

/** What a keystroke spends testing records before the frame. */
export const BUDGET_FRAPPE_MS = 6;
/** What each later step between frames spends. */
export const BUDGET_ETAPE_MS = 8;
/**
 * An unfinished answer is drawn once it has this many rows, more than a screen shows: the top of the list is then
 * already what the whole answer will show. With fewer, the table keeps the previous answer for the few frames left.
 */
export const LIGNES_PARTIELLES = 60;

export interface ResultatRecherche {
  /** The last whole answer: the count line, the figures, the selection and the exports read it. */
  visibles: readonly Fiche[];
  /** The rows the table draws: the answer being completed when it fills the screen, otherwise `visibles`. */
  lignes: readonly Fiche[];
  /** True while the answer to the query typed is being completed. */
  enCours: boolean;
}

export function useRecherche(liste: readonly Fiche[], recherche: string): ResultatRecherche {
  const [chercher] = useState(() => rechercheIncrementale<Fiche>());
  const premiere = useMemo(() => {
    const { fiches, complete } = chercher.borne(liste, recherche, BUDGET_FRAPPE_MS);
    return { fiches, complete };
  }, [chercher, liste, recherche]);
  const [finie, setFinie] = useState<{ liste: readonly Fiche[]; recherche: string; fiches: readonly Fiche[] } | null>(null);
  const complete = premiere.complete
    ? premiere.fiches
    : finie && finie.liste === liste && finie.recherche === recherche
      ? finie.fiches
      : null;
  // The answer shown before this query, kept for the frames its successor takes.
  const derniere = useRef(liste);
  if (complete) derniere.current = complete;

  useEffect(() => {
    if (premiere.complete) return;
    let minuterie: ReturnType<typeof setTimeout> | undefined;
    const suite = () => {
      const r = chercher.borne(liste, recherche, BUDGET_ETAPE_MS);
      if (r.complete) setFinie({ liste, recherche, fiches: r.fiches });
      else minuterie = setTimeout(suite, 0);
    };
    // From after the frame that shows the first matches.
    const image = requestAnimationFrame(() => (minuterie = setTimeout(suite, 0)));
    return () => {
      cancelAnimationFrame(image);
      clearTimeout(minuterie);
    };
  }, [chercher, liste, recherche, premiere]);

  if (complete) return { visibles: complete, lignes: complete, enCours: false };
  const visibles = derniere.current;
  return { visibles, lignes: premiere.fiches.length >= LIGNES_PARTIELLES ? premiere.fiches : visibles, enCours: true };
}
