export type Disposition = 'telephone' | 'tablette' | 'bureau';

export const LARGEUR_TABLETTE = 640;
export const LARGEUR_BUREAU = 1024;

export interface MesuresEcran {
  largeur: number;
  hauteur: number;
  pointeurGrossier: boolean;
}

/** A phone turned sideways is wide but short: a coarse pointer with little height still gets the phone layout. */
export function estDispositionTelephone(m: MesuresEcran): boolean {
  if (m.largeur <= 639) return true;
  return m.pointeurGrossier && m.hauteur <= 500 && m.largeur <= 920;
}

export function choisirDisposition(m: MesuresEcran): Disposition {
  if (estDispositionTelephone(m)) return 'telephone';
  return m.largeur < LARGEUR_BUREAU ? 'tablette' : 'bureau';
}

export interface EtatClavier {
  largeur: number;
  hauteurVisuelle: number;
  hauteurInterieure: number;
  /** Tag name (upper case) and `type` of the focused element, or null. */
  focus: { tag: string; type: string } | null;
}

const TYPES_SANS_CLAVIER = new Set(['checkbox', 'range', 'file']);

function focusOuvreClavier(focus: EtatClavier['focus']): boolean {
  if (!focus) return false;
  const tag = focus.tag.toUpperCase();
  if (tag === 'TEXTAREA' || tag === 'SELECT') return true;
  return tag === 'INPUT' && !TYPES_SANS_CLAVIER.has(focus.type.toLowerCase());
}

export function clavierOuvert(e: EtatClavier): boolean {
  if (e.largeur >= LARGEUR_TABLETTE) return false;
  if (e.hauteurInterieure > 0 && e.hauteurVisuelle < 0.78 * e.hauteurInterieure) return true;
  return focusOuvreClavier(e.focus);
}
