// Amounts written out in French words, as receipts and invoices state them ("Arrêté le présent reçu à la somme de
// un million huit cent mille francs CFA"). Traditional spelling, the one accountants and banks of the franc zones
// still write: hyphens inside the tens only, "et" in 21 to 71, "quatre-vingts" and "cents" plural only when they
// end the number or stand before "millions"/"milliards" (nouns), never before "mille" (an adjective).

const UNITES = [
  'zéro',
  'un',
  'deux',
  'trois',
  'quatre',
  'cinq',
  'six',
  'sept',
  'huit',
  'neuf',
  'dix',
  'onze',
  'douze',
  'treize',
  'quatorze',
  'quinze',
  'seize',
  'dix-sept',
  'dix-huit',
  'dix-neuf',
];
const DIZAINES = ['', '', 'vingt', 'trente', 'quarante', 'cinquante', 'soixante'];

/** 0 to 99; `pluriel` tells whether a bare "quatre-vingt" takes its s here. */
function moinsDeCent(n: number, pluriel: boolean): string {
  if (n < 20) return UNITES[n];
  const d = Math.floor(n / 10);
  const u = n % 10;
  if (d === 7 || d === 9) {
    const base = d === 7 ? 'soixante' : 'quatre-vingt';
    if (d === 7 && u === 1) return 'soixante et onze';
    return `${base}-${UNITES[10 + u]}`;
  }
  if (d === 8) return u === 0 ? (pluriel ? 'quatre-vingts' : 'quatre-vingt') : `quatre-vingt-${UNITES[u]}`;
  if (u === 0) return DIZAINES[d];
  if (u === 1) return `${DIZAINES[d]} et un`;
  return `${DIZAINES[d]}-${UNITES[u]}`;
}

/** 1 to 999. */
function moinsDeMille(n: number, pluriel: boolean): string {
  const c = Math.floor(n / 100);
  const reste = n % 100;
  const mots: string[] = [];
  if (c === 1) mots.push('cent');
  else if (c > 1) mots.push(reste === 0 && pluriel ? `${UNITES[c]} cents` : `${UNITES[c]} cent`);
  if (reste > 0) mots.push(moinsDeCent(reste, pluriel));
  return mots.join(' ');
}

const ECHELLES: ReadonlyArray<[number, string, boolean]> = [
  [1e9, 'milliard', true],
  [1e6, 'million', true],
  [1e3, 'mille', false],
];

/** A whole number from 0 to 999 999 999 999 in words; anything else is rounded to a whole number first. */
export function nombreEnLettres(valeur: number): string {
  let n = Math.round(Math.abs(Number.isFinite(valeur) ? valeur : 0));
  if (n === 0) return 'zéro';
  if (n >= 1e12) throw new RangeError('Montant trop grand pour être écrit en lettres.');
  const mots: string[] = [];
  for (const [echelle, nom, estNom] of ECHELLES) {
    const q = Math.floor(n / echelle);
    n %= echelle;
    if (q === 0) continue;
    if (!estNom && q === 1) mots.push('mille');
    else if (!estNom) mots.push(`${moinsDeMille(q, false)} mille`);
    else mots.push(`${moinsDeMille(q, true)} ${nom}${q > 1 ? 's' : ''}`);
  }
  if (n > 0) mots.push(moinsDeMille(n, true));
  const texte = mots.join(' ');
  return valeur < 0 && Math.round(Math.abs(valeur)) > 0 ? `moins ${texte}` : texte;
}

/** "francs CFA" for the two franc zones' label, "francs congolais" for CDF, else the label itself. */
export function monnaieEnLettres(devise: string): string {
  const d = devise.trim().toUpperCase();
  if (d === 'CDF') return 'francs congolais';
  if (d === '' || d === 'FCFA' || d === 'XAF' || d === 'XOF' || d === 'CFA') return 'francs CFA';
  return devise.trim();
}

/** "un million huit cent mille francs CFA"; a round number of millions or billions is a noun and takes "de":
 *  "trois millions de francs CFA". */
export function sommeEnLettres(montant: number, devise: string): string {
  const nombre = nombreEnLettres(montant);
  return `${nombre} ${/(millions?|milliards?)$/.test(nombre) ? 'de ' : ''}${monnaieEnLettres(devise)}`;
}
