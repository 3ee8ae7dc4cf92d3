// Compact labels, placeholders and hints of the record form. Labels are long in the definitions (they head CSV
// columns and documents); the form shortens them so four fields fit on a row, and appends the organisation's
// currency to amount fields so that an organisation paying in CDF never reads "FCFA".
import type { DefinitionChamp } from '../../data/modele/types';

const CATALOGUE: Readonly<Record<string, string>> = {
  "Date de l'événement": 'Date',
  'Mode de règlement': 'Règlement',
};

const CODES_DEVISE = ['FCFA', 'CFA', 'F CFA', 'XAF', 'XOF', 'CDF', 'EUR', 'USD', '€', '$'];
const MOTS_VIDES = new Set(['de', 'du', 'des', 'la', 'le', 'les', "d'", "l'", 'et', 'ou', 'en', 'à', 'pour']);
const FRAGMENTS_MONTANT = ['montant', 'solde', 'total', 'part_', 'reste', 'arriere', 'avance', 'cout', 'prix'];

const echapper = (t: string) => t.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
const RE_DEVISE = new RegExp(`\\s*\\(\\s*(?:${CODES_DEVISE.map(echapper).join('|')})\\s*\\)`, 'gi');

function estCodeDevise(texte: string): boolean {
  const t = texte.trim().toUpperCase();
  return CODES_DEVISE.some((c) => c.toUpperCase() === t);
}

function mentionneDevise(libelle: string): boolean {
  RE_DEVISE.lastIndex = 0;
  return RE_DEVISE.test(libelle);
}

/** Amount fields carry the currency in the form; ratios and averages do not. */
export function estMontantFormulaire(champ: DefinitionChamp): boolean {
  if (champ.type === 'montant') return true;
  if (champ.type !== 'calcule') return false;
  if (mentionneDevise(champ.libelle)) return true;
  const cle = champ.cle.toLowerCase();
  if (['moyenne', 'pct', 'pourcent'].some((f) => cle.includes(f))) return false;
  return FRAGMENTS_MONTANT.some((f) => cle.includes(f));
}

const capitaliser = (t: string) => (t === '' ? t : t[0].toUpperCase() + t.slice(1));

/** Labels wrap on two lines in the form: up to this length a label stays whole. */
const LONGUEUR_LIBELLE = 30;
/** Words that announce what follows: a label never ends on one. */
const MOTS_LIANTS = new Set([...MOTS_VIDES, 'sur', 'par', 'avec', 'sans', 'au', 'aux', 'chez', 'dans', 'vers']);
const SEPARATEUR = /^[/&+\-–—]$/;
/** "… / portion", "… par agent": what an amount counts per. Dropping it changes the amount's meaning. */
const QUALIFICATIF_FINAL = /(?:\bpar|\/)\s+[^\s/]+$/i;

function couperAuMot(texte: string): string {
  if (QUALIFICATIF_FINAL.test(texte)) return texte;
  const mots = texte.split(' ');
  let garde: string[] = [];
  for (const mot of mots) {
    const essai = [...garde, mot].join(' ');
    if (essai.length <= LONGUEUR_LIBELLE || garde.join(' ').length < 6) garde.push(mot);
    else break;
  }
  // "A / B" cut inside B would name half of B: keep A alone.
  const barre = garde.lastIndexOf('/');
  if (barre > 0 && garde.length < mots.length && mots[garde.length] !== '/') garde = garde.slice(0, barre);
  while (garde.length > 1 && (MOTS_LIANTS.has(garde[garde.length - 1].toLowerCase()) || SEPARATEUR.test(garde[garde.length - 1]))) {
    garde.pop();
  }
  const court = garde.join(' ');
  return court.length < 5 ? texte : court;
}

/** The label without its currency suffix. */
export function libelleCompactSansDevise(libelle: string): string {
  const fixe = CATALOGUE[libelle];
  if (fixe !== undefined) return fixe;
  let t = libelle
    .replace(RE_DEVISE, '')
    .replace(/\s*\([^)]*\)/g, '')
    .replace(/montant total /gi, 'Total ')
    .replace(/nombre de /gi, 'Nb ')
    .replace(/r[ée]f[ée]rence (?:du |de la |d'|d’)?/gi, 'Réf. ')
    .replace(/\s{2,}/g, ' ')
    .trim();
  if (t.length > 24) {
    const i = t.search(/[,;:]/);
    if (i > 0) t = t.slice(0, i).trim();
  }
  t = capitaliser(t);
  if (t.length > LONGUEUR_LIBELLE) t = couperAuMot(t);
  return t;
}

/** The form's label: compact, with " (" + currency + ")" on amount fields. */
export function libelleCompact(champ: DefinitionChamp, devise: string): string {
  const base = libelleCompactSansDevise(champ.libelle);
  return estMontantFormulaire(champ) ? `${base} (${devise})` : base;
}

export const TELEPHONE_EXEMPLE = '+242 06 000 00 00';

export function estTelephone(champ: DefinitionChamp): boolean {
  const cle = champ.cle.toLowerCase();
  return ['telephone', 'tel', 'whatsapp'].some((f) => cle.includes(f));
}

export function placeholderChamp(champ: DefinitionChamp): string {
  switch (champ.type) {
    case 'montant':
      return 'Ex. 25 000';
    case 'entier':
      return 'Ex. 1';
    case 'decimal':
      return 'Ex. 10,5';
    case 'textarea':
      return 'Précisions ou notes (facultatif)';
  }
  if (champ.type === 'texte' && estTelephone(champ)) return TELEPHONE_EXEMPLE;
  return `Saisir ${libelleCompactSansDevise(champ.libelle).toLowerCase()}`;
}

export function indiceChamp(champ: DefinitionChamp): string {
  const m = /\(([^)]*)\)/.exec(champ.libelle);
  if (m && !estCodeDevise(m[1]) && m[1].trim().toLowerCase() !== 'auto' && m[1].trim() !== '') return capitaliser(m[1].trim());
  switch (champ.type) {
    case 'montant':
      return 'Chiffres uniquement (espaces auto)';
    case 'calcule':
      return 'Calcul automatique en temps réel';
    case 'select':
    case 'statut':
      return 'Choisir une option';
    case 'textarea':
      return 'Notes facultatives';
  }
  return `Renseigner : ${libelleCompactSansDevise(champ.libelle).toLowerCase()}`;
}
