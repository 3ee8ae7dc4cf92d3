// Amounts and quantities: the currency display used everywhere an amount is shown, and the display and entry
// rules of numeric input boxes. Formatting never fails: unreadable values show as 0 (currency) or unchanged (box).

export const DEVISE_PAR_DEFAUT = 'FCFA';

/** Every kind of space a pasted French number may carry (no-break and narrow no-break included). */
const ESPACES = /[\s\u00a0\u202f]/g;

/** Groups of three digits from the right, separated by one ordinary space. */
export function grouperChiffres(chiffres: string): string {
  return chiffres.replace(/\B(?=(\d{3})+(?!\d))/g, ' ');
}

function chiffresEntier(n: number): string {
  // toString switches to exponent notation from 1e21 on; BigInt keeps every digit.
  return n >= 1e21 ? BigInt(n).toString() : String(n);
}

function enNombre(valeur: unknown): number {
  if (typeof valeur === 'number') return Number.isFinite(valeur) ? valeur : 0;
  if (typeof valeur === 'string' && valeur.trim() !== '') {
    const n = Number(valeur);
    return Number.isFinite(n) ? n : 0;
  }
  return 0;
}

/** "3 000 000 FCFA": rounded to a whole number, halves towards +∞. */
export function afficherMontant(valeur: unknown, devise: string = DEVISE_PAR_DEFAUT): string {
  const arrondi = Math.round(enNombre(valeur)); // Math.round already sends halves towards +∞
  const signe = arrondi < 0 ? '-' : '';
  return `${signe}${grouperChiffres(chiffresEntier(Math.abs(arrondi)))} ${devise || DEVISE_PAR_DEFAUT}`;
}

const formatDecimal = new Intl.NumberFormat('fr-FR', { maximumFractionDigits: 4 });

/** Content of a numeric box that does not have the focus (no currency label). */
export function afficherChampNumerique(valeur: unknown, type: string, focus = false): string {
  if (valeur === undefined || valeur === null || valeur === '') return '';
  const texte = String(valeur);
  if (focus) return texte;
  const nettoye = texte.replace(ESPACES, '').replace(',', '.');
  if (nettoye === '') return '';
  const n = Number(nettoye);
  if (!Number.isFinite(n)) return texte;
  if (type === 'decimal') return formatDecimal.format(n).replace(/[\u00a0\u202f]/g, ' ');
  const entier = Math.trunc(Math.abs(n));
  return `${n < 0 ? '-' : ''}${grouperChiffres(chiffresEntier(entier))}`;
}

/** Value kept after a keystroke in a numeric box: a number, or '' when nothing usable was typed. */
export function saisirChampNumerique(texte: string, decimal: boolean): number | '' {
  const sansEspaces = texte.replace(ESPACES, '').replace(',', '.');
  const filtre = sansEspaces.replace(decimal ? /[^\d.-]/g : /[^\d-]/g, '');
  if (filtre === '' || filtre === '-' || filtre === '.' || filtre === '-.') return '';
  const n = Number(filtre);
  return Number.isFinite(n) ? n : '';
}
