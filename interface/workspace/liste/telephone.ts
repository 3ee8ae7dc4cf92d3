// The phone layout of a module list: three data columns picked from the list columns (the reference, the amount,
// the status), each with a short header, and a totals row under the amount columns.
import { afficherMontant } from '../../data/formats/montants';
import { estChampMontant } from '../../data/modele/champs';
import type { DefinitionChamp, DefinitionModule, Valeurs } from '../../data/modele/types';

const MONTANT_TELEPHONE = ['montant', 'solde', 'total', 'verse', 'attendu', 'arriere', 'avance', 'cout', 'prix', 'part_'];

function estColonneMontantTelephone(champ: DefinitionChamp): boolean {
  if (champ.type === 'montant') return true;
  if (champ.type !== 'calcule') return false;
  const cle = champ.cle.toLowerCase();
  if (cle.includes('moyenne') || cle.includes('pct')) return false;
  return MONTANT_TELEPHONE.some((f) => cle.includes(f));
}

/** Keys of the three phone columns, in display order. */
export function colonnesTelephone(def: Pick<DefinitionModule, 'champs' | 'colonnes'>): string[] {
  const champ = (cle: string) => def.champs.find((c) => c.cle === cle);
  const [premiere, ...suite] = def.colonnes;
  if (premiere === undefined) return [];
  const montant = suite.find((cle) => {
    const c = champ(cle);
    return c !== undefined && estColonneMontantTelephone(c);
  });
  const statut = def.colonnes.find((cle) => champ(cle)?.type === 'statut');
  const places = statut !== undefined ? 2 : 3;
  const choisies = [premiere];
  for (const cle of suite) {
    if (choisies.length >= places) break;
    if (cle === statut || cle === montant) continue;
    choisies.push(cle);
  }
  if (montant !== undefined) {
    if (choisies.length < places) choisies.push(montant);
    else if (choisies.length >= 2) choisies[choisies.length - 1] = montant;
  }
  if (statut !== undefined && choisies.length < 3 && statut !== premiere) choisies.push(statut);
  return choisies;
}

const TYPES_IDENTITE = ['texte', 'date', 'reference'] as const;

/**
 * What tells one phone row from another besides its reference: up to two list columns that the three phone columns
 * leave out, taken from the typed text fields first (client, dish, article), then dates, then linked references.
 */
export function clesIdentiteTelephone(def: Pick<DefinitionModule, 'champs' | 'colonnes'>): string[] {
  const affichees = new Set(colonnesTelephone(def));
  const restantes = def.colonnes.filter((cle) => !affichees.has(cle));
  const type = (cle: string) => def.champs.find((c) => c.cle === cle)?.type;
  return TYPES_IDENTITE.flatMap((t) => restantes.filter((cle) => type(cle) === t)).slice(0, 2);
}

const sansAccents = (t: string) => t.normalize('NFD').replace(/[\u0300-\u036f]/g, '');

/** Short header of a phone column, from the field label. */
export function enteteCourt(libelle: string): string {
  const l = libelle
    .replace(/\s*\([^)]*\)/g, '')
    .replace(/\s+/g, ' ')
    .trim();
  const b = sansAccents(l).toLowerCase();
  const regles: [boolean, string][] = [
    [/^immatriculation\b/.test(b), 'Véhicule'],
    [b.startsWith('numero') || b.includes('n°'), 'Réf.'],
    [b.startsWith('categorie'), 'Cat.'],
    [b.startsWith('conducteur'), 'Conducteur'],
    [b.startsWith('statut'), 'Statut'],
    [b.startsWith('date'), 'Date'],
    [b.startsWith('montant reellement verse'), 'Versé'],
    [b.startsWith('montant attendu'), 'Attendu'],
    [b.startsWith('reste a verser') || b.includes('arrier'), 'Arriéré'],
    [b.startsWith('solde'), 'Solde'],
    [b.startsWith('cout total'), 'Coût'],
    [b.startsWith('montant'), 'Montant'],
    [b.startsWith('prix'), 'Prix'],
  ];
  for (const [vrai, court] of regles) if (vrai) return court;
  if ([...l].length <= 13) return l;
  const mot = l.split(' ')[0];
  if ([...mot].length >= 4 && [...mot].length <= 13) return mot;
  return [...l].slice(0, 12).join('');
}

export type Alignement = 'gauche' | 'centre' | 'droite';

export function alignementColonne(champ: DefinitionChamp | undefined): Alignement {
  if (!champ) return 'gauche';
  if (estChampMontant(champ) || champ.type === 'entier' || champ.type === 'decimal') return 'droite';
  if (champ.type === 'statut' || champ.type === 'date') return 'centre';
  return 'gauche';
}

export interface LigneTotaux {
  libelle: string;
  /** Formatted sum per amount column key. */
  sommes: Record<string, string>;
}

/** The totals row, or null when the list is empty or no phone column holds an amount. Samples count too. */
export function ligneTotaux(
  fiches: readonly Valeurs[],
  colonnes: readonly string[],
  champs: readonly DefinitionChamp[],
  devise: string,
): LigneTotaux | null {
  const montants = colonnes.filter((cle) => {
    const c = champs.find((x) => x.cle === cle);
    return c !== undefined && estChampMontant(c);
  });
  if (fiches.length === 0 || montants.length === 0) return null;
  const sommes: Record<string, string> = {};
  for (const cle of montants) {
    let s = 0;
    for (const f of fiches) {
      const v = f[cle];
      if (typeof v === 'number' && Number.isFinite(v)) s += v;
    }
    sommes[cle] = afficherMontant(Math.round(s * 100) / 100, devise);
  }
  return { libelle: `Total (${fiches.length})`, sommes };
}
