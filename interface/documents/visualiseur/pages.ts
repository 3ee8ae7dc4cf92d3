// The A4 viewer's arithmetic: rows cut into pages, and the zoom that fits a sheet into the stage.
import type { Orientation } from '../modele';

export type ModeZoom = 'width' | 'page' | 'manual';

export const LIGNES_PAR_PAGE: Readonly<Record<Orientation, number>> = { portrait: 16, landscape: 10 };
export const ZOOM_MIN = 0.2;
export const ZOOM_MAX = 2;
export const PAS_ZOOM = 0.12;

export function nombrePages(lignes: number, o: Orientation): number {
  return Math.max(1, Math.ceil(lignes / LIGNES_PAR_PAGE[o]));
}

export function lignesDePage<T>(lignes: readonly T[], page: number, o: Orientation): T[] {
  const n = LIGNES_PAR_PAGE[o];
  return lignes.slice(page * n, page * n + n);
}

const borner = (z: number) => Math.min(ZOOM_MAX, Math.max(ZOOM_MIN, z));

export interface Ajustement {
  mode: ModeZoom;
  zoom: number;
  /** The stage's inner size, in pixels. */
  scene: { largeur: number; hauteur: number };
  largeurFeuille: number;
  /** The greater of the sheet's minimum height and its content's height. */
  hauteurPage: number;
}

/** The zoom after fitting; the current one when the change would be too small to see (0.004 or less). */
export function zoomAjuste(a: Ajustement): number {
  const largeur = Math.max(240, a.scene.largeur - 20);
  const hauteur = Math.max(240, a.scene.hauteur - 20);
  let z = a.zoom;
  if (a.mode !== 'manual') {
    const parLargeur = largeur / a.largeurFeuille;
    const brut = a.mode === 'page' ? Math.min(parLargeur, hauteur / a.hauteurPage) : parLargeur;
    z = Math.round(Math.min(1, brut) * 10000) / 10000;
  }
  z = borner(z);
  return Math.abs(z - a.zoom) > 0.004 ? z : a.zoom;
}

export function zoomPas(zoom: number, sens: 1 | -1): number {
  return borner(Math.round((zoom + sens * PAS_ZOOM) * 1000) / 1000);
}

/** The frame around the scaled sheet, rounded up to whole pixels. */
export function cadreZoome(largeurFeuille: number, hauteurPage: number, zoom: number): { largeur: number; hauteur: number } {
  return { largeur: Math.ceil(largeurFeuille * zoom), hauteur: Math.ceil(hauteurPage * zoom) };
}

export const pourcentage = (zoom: number) => `${Math.round(zoom * 100)} %`;
