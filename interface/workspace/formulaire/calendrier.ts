// The calendar panel of the date input: which month it opens on, its day grid (weeks from Monday) and the
// ten-year jumps, kept inside the years its list offers.
import { verifierDateComplete } from '../../data/formats/dates';

export const ANNEE_MIN = 1920;
export const ANNEE_MAX = 2050;
export const MOIS = [
  'Janvier',
  'Février',
  'Mars',
  'Avril',
  'Mai',
  'Juin',
  'Juillet',
  'Août',
  'Septembre',
  'Octobre',
  'Novembre',
  'Décembre',
];
export const JOURS_SEMAINE = ['Lu', 'Ma', 'Me', 'Je', 'Ve', 'Sa', 'Di'];

export interface MoisAffiche {
  annee: number;
  /** 0 = January. */
  mois: number;
}

const borner = (a: number) => Math.min(ANNEE_MAX, Math.max(ANNEE_MIN, a));

/** The value's month when it is a valid date, else today's. */
export function moisOuverture(valeur: string, aujourdhui: Date = new Date()): MoisAffiche {
  const r = verifierDateComplete(valeur);
  if (r.ok && r.iso) {
    const [a, m] = r.iso.split('-').map(Number);
    return { annee: borner(a), mois: m - 1 };
  }
  return { annee: borner(aujourdhui.getFullYear()), mois: aujourdhui.getMonth() };
}

export function decalerAnnees(m: MoisAffiche, delta: number): MoisAffiche {
  return { ...m, annee: borner(m.annee + delta) };
}

/** Day numbers of the month, preceded by null for the days of the week before the 1st. */
export function grilleMois(m: MoisAffiche): (number | null)[] {
  const premier = new Date(m.annee, m.mois, 1).getDay(); // 0 = Sunday
  const vides = (premier + 6) % 7;
  const jours = new Date(m.annee, m.mois + 1, 0).getDate();
  return [...Array<null>(vides).fill(null), ...Array.from({ length: jours }, (_, i) => i + 1)];
}

const deux = (n: number) => String(n).padStart(2, '0');

export function dateChoisie(m: MoisAffiche, jour: number): string {
  return `${deux(jour)}/${deux(m.mois + 1)}/${m.annee}`;
}

/** The year list of the panel. */
export const ANNEES = Array.from({ length: ANNEE_MAX - ANNEE_MIN + 1 }, (_, i) => ANNEE_MIN + i);
