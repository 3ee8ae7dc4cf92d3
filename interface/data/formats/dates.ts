// Business dates are typed, shown and stored as "JJ/MM/AAAA". The ISO form only lives inside the program
// (result of the full check, sort key, exchange with the system date picker).

export const MESSAGE_DATE_OBLIGATOIRE = 'La date est obligatoire (format JJ/MM/AAAA).';
export const MESSAGE_JOUR = 'Le jour doit être compris entre 01 et 31.';
export const MESSAGE_MOIS = 'Le mois doit être compris entre 01 et 12.';
export const MESSAGE_FORMAT = 'Format attendu : JJ/MM/AAAA (ex. 20/11/2026).';
export const MESSAGE_ANNEE = "L'année doit être comprise entre 1900 et 2100.";
export const messageCalendrier = (texte: string) => `La date ${texte} n'existe pas dans le calendrier.`;

export type VerificationDate = { ok: true; iso?: string } | { ok: false; message: string };

const deux = (n: number) => String(n).padStart(2, '0');
const RE_ISO = /^(\d{4})-(\d{2})-(\d{2})/;
const RE_AFFICHAGE = /^(\d{2})\/(\d{2})\/(\d{4})$/;

/** Today's local date as "JJ/MM/AAAA". */
export function aujourdhui(maintenant: Date = new Date()): string {
  return `${deux(maintenant.getDate())}/${deux(maintenant.getMonth() + 1)}/${String(maintenant.getFullYear()).padStart(4, '0')}`;
}

/** Mask applied to the whole box content after every keystroke or paste. */
export function masquerDate(brut: string): string {
  const iso = RE_ISO.exec(brut.trim());
  if (iso) return `${iso[3]}/${iso[2]}/${iso[1]}`;
  const c = brut.replace(/\D/g, '').slice(0, 8);
  if (c.length <= 2) return c;
  if (c.length <= 4) return `${c.slice(0, 2)}/${c.slice(2)}`;
  return `${c.slice(0, 2)}/${c.slice(2, 4)}/${c.slice(4)}`;
}

const estBissextile = (a: number) => (a % 4 === 0 && a % 100 !== 0) || a % 400 === 0;

function joursDuMois(mois: number, annee: number): number {
  if (mois === 2) return estBissextile(annee) ? 29 : 28;
  return [4, 6, 9, 11].includes(mois) ? 30 : 31;
}

/** Check on leaving the box, on a calendar choice and when saving. */
export function verifierDateComplete(texte: string): VerificationDate {
  const t = texte.trim();
  const m = RE_AFFICHAGE.exec(t);
  if (!m) return { ok: false, message: MESSAGE_FORMAT };
  const [jour, mois, annee] = [Number(m[1]), Number(m[2]), Number(m[3])];
  if (mois < 1 || mois > 12) return { ok: false, message: MESSAGE_MOIS };
  if (annee < 1900 || annee > 2100) return { ok: false, message: MESSAGE_ANNEE };
  if (jour < 1 || jour > joursDuMois(mois, annee)) return { ok: false, message: messageCalendrier(t) };
  return { ok: true, iso: `${m[3]}-${m[2]}-${m[1]}` };
}

/** Check after every keystroke: an incomplete date is not an error while typing. */
export function verifierDateProgressive(texte: string, obligatoire: boolean): VerificationDate {
  if (texte.trim() === '') return obligatoire ? { ok: false, message: MESSAGE_DATE_OBLIGATOIRE } : { ok: true };
  const chiffres = texte.replace(/\D/g, '');
  if (chiffres.length >= 2) {
    const jour = Number(chiffres.slice(0, 2));
    if (jour < 1 || jour > 31) return { ok: false, message: MESSAGE_JOUR };
  }
  if (chiffres.length >= 4) {
    const mois = Number(chiffres.slice(2, 4));
    if (mois < 1 || mois > 12) return { ok: false, message: MESSAGE_MOIS };
  }
  if (texte.trim().length === 10) return verifierDateComplete(texte);
  return { ok: true };
}

/** "AAAA-MM-JJ…" becomes "JJ/MM/AAAA"; anything else is returned unchanged. */
export function isoVersAffichage(texte: string): string {
  const m = RE_ISO.exec(texte);
  return m ? `${m[3]}/${m[2]}/${m[1]}` : texte;
}

/** Text whose order is date order for stored "JJ/MM/AAAA" values; other texts compare as they stand. */
export function cleTriDate(texte: string): string {
  const m = RE_AFFICHAGE.exec(texte);
  return m ? `${m[3]}-${m[2]}-${m[1]}` : texte;
}

/** The day, month or year segment that a caret position falls in, as [start, end). */
export function segmentSousCurseur(position: number): { debut: number; fin: number } {
  if (position <= 2) return { debut: 0, fin: 2 };
  if (position <= 5) return { debut: 3, fin: 5 };
  return { debut: 6, fin: 10 };
}
