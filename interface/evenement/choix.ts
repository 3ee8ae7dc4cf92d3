// What the event chooser lists. A year of events is thousands of records: drawing one option for each made the
// event file slow to open and the list useless to scroll, so the chooser shows the latest events matching the
// typed search, a short list, and always keeps the chosen event in it.
import { cleAffichage } from '../data/modele/cleAffichage';
import type { Fiche } from '../data/modele/types';
import { normaliser } from '../workspace/liste/recherche';

export const OPTIONS_MAX = 50;

/** "EVE-2026-011 · 12/12/2026 · Famille Aubry & Delorme": number, date and client, the empty ones left out. */
export function libelleEvenement(e: Fiche): string {
  return [cleAffichage(e), String(e.date_evenement ?? ''), String(e.client_nom ?? '')].filter(Boolean).join(' · ');
}

export interface OptionsChoix {
  options: Fiche[];
  /** Matching events left out of the list. */
  autres: number;
}

/** The first `max` events (in the given order) whose label holds the search, accents and case ignored. */
export function optionsChoix(evenements: readonly Fiche[], recherche: string, idChoisi: string | null, max = OPTIONS_MAX): OptionsChoix {
  const q = normaliser(recherche).trim();
  const correspond = (e: Fiche) => q === '' || normaliser(libelleEvenement(e)).includes(q);
  const options: Fiche[] = [];
  let trouves = 0;
  for (const e of evenements) {
    if (!correspond(e)) continue;
    trouves++;
    if (options.length < max) options.push(e);
  }
  let autres = trouves - options.length;
  // The chosen event stays selectable even when the search or the cap leaves it out.
  const choisi = idChoisi !== null && !options.some((e) => e.id === idChoisi) ? evenements.find((e) => e.id === idChoisi) : undefined;
  if (choisi) {
    options.unshift(choisi);
    if (correspond(choisi)) autres--;
  }
  return { options, autres };
}
