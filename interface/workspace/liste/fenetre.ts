// Lists render the rows near the viewport first; spacer rows keep the page as tall as the whole list, so the
// window's scroll position (and its memory per module) means the same thing as with every row drawn.
//
// Laying out a table costs for every row it holds, whether on screen or not: drawn whole, a list of a few hundred
// rows opened slower than one of thousands. Short lists still end up with every row in the page (the browser's find,
// a screen reader's table navigation, tabbing through every row and printing the page all see the whole list), but
// the rows beyond the window are added after the first screen shows, a batch per frame.

/** Lists up to this length are completed after their first screen; longer ones keep only the window. */
export const SEUIL_FENETRE = 300;
export const MARGE_LIGNES = 12;
/** Rows added on each side of the window per frame while a short list is completed. */
export const LIGNES_PAR_ETAPE = 100;

export interface Fenetre {
  debut: number;
  fin: number;
  avant: number;
  apres: number;
}

/** Rows [debut, fin) to draw, and the heights in px of the spacers before and after them. */
export function calculerFenetre(
  total: number,
  hauteurLigne: number,
  hautCorps: number,
  defilement: number,
  hauteurVue: number,
  marge = MARGE_LIGNES,
): Fenetre {
  if (hauteurLigne <= 0) return { debut: 0, fin: total, avant: 0, apres: 0 };
  const premier = Math.floor((defilement - hautCorps) / hauteurLigne) - marge;
  const dernier = Math.ceil((defilement + hauteurVue - hautCorps) / hauteurLigne) + marge;
  const debut = Math.max(0, Math.min(total, premier));
  const fin = Math.max(debut, Math.min(total, dernier));
  return { debut, fin, avant: debut * hauteurLigne, apres: (total - fin) * hauteurLigne };
}

/**
 * The window of a short list after `etapes` frames of completion: `LIGNES_PAR_ETAPE` more rows on each side per
 * step, until every row is drawn. A long list keeps its window.
 */
export function completerFenetre(f: Fenetre, total: number, hauteurLigne: number, etapes: number): Fenetre {
  if (total > SEUIL_FENETRE || etapes <= 0) return f;
  const debut = Math.max(0, f.debut - etapes * LIGNES_PAR_ETAPE);
  const fin = Math.min(total, f.fin + etapes * LIGNES_PAR_ETAPE);
  return { debut, fin, avant: debut * hauteurLigne, apres: (total - fin) * hauteurLigne };
}

/** Whether a short list still has rows to add after its window. */
export function resteACompleter(f: Fenetre, total: number): boolean {
  return total <= SEUIL_FENETRE && (f.debut > 0 || f.fin < total);
}
