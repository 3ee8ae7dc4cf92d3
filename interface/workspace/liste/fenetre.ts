// Long lists only render the rows near the viewport; spacer rows keep the page as tall as the whole list, so the
// window's scroll position (and its memory per module) means the same thing as with every row drawn.

export const SEUIL_FENETRE = 300;
export const MARGE_LIGNES = 12;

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
  if (total <= SEUIL_FENETRE || hauteurLigne <= 0) return { debut: 0, fin: total, avant: 0, apres: 0 };
  const premier = Math.floor((defilement - hautCorps) / hauteurLigne) - marge;
  const dernier = Math.ceil((defilement + hauteurVue - hautCorps) / hauteurLigne) + marge;
  const debut = Math.max(0, Math.min(total, premier));
  const fin = Math.max(debut, Math.min(total, dernier));
  return { debut, fin, avant: debut * hauteurLigne, apres: (total - fin) * hauteurLigne };
}
