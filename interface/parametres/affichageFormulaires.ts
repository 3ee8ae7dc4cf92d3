// Form display preferences: per layout (phone or not) and per account, in local storage only.
import type { StockageCles } from '../kit/stockage';

export interface PreferencesAffichage {
  hauteurChampPx: number;
  espacementLibellePx: number;
  personnaliseParUtilisateur: false;
  versionSchema: 2;
}

export type Stockage = StockageCles;

export const HAUTEUR_MIN = 40;
export const HAUTEUR_MAX = 56;
export const ECART_MIN = 2;
export const ECART_MAX = 16;

export function cleAffichage(telephone: boolean): string {
  return telephone ? 'korval-form-affichage-android' : 'korval-form-affichage';
}

export function defautsAffichage(telephone: boolean): PreferencesAffichage {
  return telephone
    ? { hauteurChampPx: 40, espacementLibellePx: 2, personnaliseParUtilisateur: false, versionSchema: 2 }
    : { hauteurChampPx: 44, espacementLibellePx: 8, personnaliseParUtilisateur: false, versionSchema: 2 };
}

function borner(v: number, min: number, max: number): number {
  return Math.min(max, Math.max(min, v));
}

export function bornerAffichage(hauteur: number, ecart: number): PreferencesAffichage {
  return {
    hauteurChampPx: borner(hauteur, HAUTEUR_MIN, HAUTEUR_MAX),
    espacementLibellePx: borner(ecart, ECART_MIN, ECART_MAX),
    personnaliseParUtilisateur: false,
    versionSchema: 2,
  };
}

function lireCle(stockage: Stockage, cle: string): unknown {
  try {
    const brut = stockage.getItem(cle);
    return brut === null ? undefined : JSON.parse(brut);
  } catch {
    return undefined;
  }
}

function ecrireSansEchec(stockage: Stockage, cle: string, p: PreferencesAffichage): void {
  try {
    stockage.setItem(cle, JSON.stringify(p));
  } catch {
    // A full or refused storage only loses the preference; the defaults apply next time.
  }
}

/** Account key first, then the layout key, then the layout's defaults; non-numbers take the default. */
export function lireAffichage(stockage: Stockage | null, telephone: boolean, compteId?: string): PreferencesAffichage {
  const defauts = defautsAffichage(telephone);
  if (!stockage) return defauts;
  const cle = cleAffichage(telephone);
  const stocke = (compteId ? lireCle(stockage, `${cle}-${compteId}`) : undefined) ?? lireCle(stockage, cle);
  if (!stocke || typeof stocke !== 'object') return defauts;
  const { hauteurChampPx, espacementLibellePx } = stocke as Record<string, unknown>;
  const nombre = (v: unknown, d: number) => (typeof v === 'number' && Number.isFinite(v) ? v : d);
  const lu = bornerAffichage(nombre(hauteurChampPx, defauts.hauteurChampPx), nombre(espacementLibellePx, defauts.espacementLibellePx));
  // The desktop defaults carried over to a phone read as the phone's compact ones, and are written back.
  if (telephone && lu.hauteurChampPx === 44 && lu.espacementLibellePx === 8) {
    const compact = defautsAffichage(true);
    ecrireSansEchec(stockage, cle, compact);
    if (compteId) ecrireSansEchec(stockage, `${cle}-${compteId}`, compact);
    return compact;
  }
  return lu;
}

/** Clamps, sets the two CSS variables and stores under the layout key (and the account's). */
export function appliquerAffichage(
  p: Pick<PreferencesAffichage, 'hauteurChampPx' | 'espacementLibellePx'>,
  telephone: boolean,
  compteId: string | undefined,
  stockage: Stockage | null,
  racine: { style: { setProperty(nom: string, valeur: string): void } } | null,
): PreferencesAffichage {
  const b = bornerAffichage(p.hauteurChampPx, p.espacementLibellePx);
  racine?.style.setProperty('--korval-field-height', `${b.hauteurChampPx}px`);
  racine?.style.setProperty('--korval-label-gap', `${b.espacementLibellePx}px`);
  if (stockage) {
    const cle = cleAffichage(telephone);
    ecrireSansEchec(stockage, cle, b);
    if (compteId) ecrireSansEchec(stockage, `${cle}-${compteId}`, b);
  }
  return b;
}
