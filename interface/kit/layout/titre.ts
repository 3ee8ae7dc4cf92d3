// Fits the header title on one line on phones: shrink the font first, then tighten the letters, then shrink a
// little more, stopping at floors that keep it legible.
export interface StyleTitre {
  taillePx: number;
  espacementEm: number;
}

export const STYLE_TITRE_INITIAL: StyleTitre = { taillePx: 16.5, espacementEm: 0 };
const ESSAIS_MAX = 60;
const LARGEUR_MINIMALE = 40;

const arrondi = (v: number): number => Math.round(v * 10000) / 10000;

/** One shrinking step, or null when nothing more may be taken away. */
export function etapeTitre(s: StyleTitre): StyleTitre | null {
  if (s.taillePx > 11.2) return { ...s, taillePx: Math.max(11.2, arrondi(s.taillePx - 0.4)) };
  if (s.espacementEm > -0.04) return { ...s, espacementEm: Math.max(-0.04, arrondi(s.espacementEm - 0.005)) };
  if (s.taillePx > 10) return { ...s, taillePx: Math.max(10, arrondi(s.taillePx - 0.3)) };
  return null;
}

/**
 * `debordement(style)` measures how far the text overflows with that style, in pixels. A title too narrow to
 * measure (hidden or not laid out) keeps the initial style.
 */
export function ajusterTitre(largeurPx: number, debordement: (s: StyleTitre) => number): StyleTitre {
  let s = STYLE_TITRE_INITIAL;
  if (largeurPx < LARGEUR_MINIMALE) return s;
  for (let i = 0; i < ESSAIS_MAX && debordement(s) > 0.5; i++) {
    const suivant = etapeTitre(s);
    if (!suivant) break;
    s = suivant;
  }
  return s;
}
