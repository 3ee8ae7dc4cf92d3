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

/**
 * The number a stored value holds, whether a number or a text ("15 000", "12,5") as a restore, a package or a
 * collaborator may bring; undefined when it is empty or not a finite number.
 */
export function lireNombreStocke(valeur: unknown): number | undefined {
  if (typeof valeur === 'number') return Number.isFinite(valeur) ? valeur : undefined;
  if (typeof valeur !== 'string') return undefined;
  const nettoye = valeur.replace(ESPACES, '').replace(',', '.');
  if (nettoye === '') return undefined;
  const n = Number(nettoye);
  return Number.isFinite(n) ? n : undefined;
}

const formatDecimal = new Intl.NumberFormat('fr-FR', { maximumFractionDigits: 4 });

/** Content of a numeric box: grouped digits without the focus (no currency label), the plain value with it. */
export function afficherChampNumerique(valeur: unknown, type: string, focus = false): string {
  if (valeur === undefined || valeur === null || valeur === '') return '';
  if (focus) return texteBrut(valeur);
  const texte = String(valeur);
  if (texte.replace(ESPACES, '') === '') return '';
  const n = lireNombreStocke(valeur);
  if (n === undefined) return texte;
  if (type === 'decimal') return formatDecimal.format(n).replace(/[\u00a0\u202f]/g, ' ');
  const entier = Math.trunc(Math.abs(n));
  return `${n < 0 ? '-' : ''}${grouperChiffres(chiffresEntier(entier))}`;
}

/**
 * Largest whole number a record holds exactly. Past it a typed amount would be stored as a neighbouring value
 * (17 typed digits keep 16 of them), so the box refuses it instead of changing the quote behind the user's back.
 */
export const PLUS_GRAND_NOMBRE = Number.MAX_SAFE_INTEGER;
export const MESSAGE_NOMBRE_TROP_GRAND = `Nombre trop grand : ${grouperChiffres(String(PLUS_GRAND_NOMBRE))} au maximum.`;

/** The stored value as typed text: never exponent notation, which the next keystroke would turn into digits. */
function texteBrut(valeur: unknown): string {
  if (typeof valeur !== 'number' || !Number.isFinite(valeur)) return String(valeur);
  const t = String(valeur);
  if (!/e/i.test(t)) return t;
  if (Math.abs(valeur) >= 1e21) return `${valeur < 0 ? '-' : ''}${chiffresEntier(Math.abs(valeur))}`;
  return valeur.toLocaleString('en-US', { useGrouping: false, maximumFractionDigits: 20 });
}

export type SaisieNumerique = { ok: true; valeur: number | '' } | { ok: false; message: string };

/** Value kept after a keystroke or a paste in a numeric box: a number, '' when nothing usable was typed, or a refusal. */
export function saisirChampNumerique(texte: string, decimal: boolean): SaisieNumerique {
  const sansEspaces = texte.replace(ESPACES, '').replace(',', '.');
  const filtre = sansEspaces.replace(decimal ? /[^\d.-]/g : /[^\d-]/g, '');
  if (filtre === '' || filtre === '-' || filtre === '.' || filtre === '-.') return { ok: true, valeur: '' };
  const n = Number(filtre);
  if (Number.isNaN(n)) return { ok: true, valeur: '' };
  // Infinity included: three hundred typed digits are refused, never emptied.
  return Math.abs(n) > PLUS_GRAND_NOMBRE ? { ok: false, message: MESSAGE_NOMBRE_TROP_GRAND } : { ok: true, valeur: n };
}
