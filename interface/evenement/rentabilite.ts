// The event file: one event's quote with the kitchen sheets, missions and cash movements that name it, and what the
// event earned. Lines belong to an event when their reference field holds the event's display key, as the
// reference picker stored it. Sums are kept in full and rounded only when shown, so a sum never drifts from the
// rounding of its parts.
import { cleAffichage } from '../data/modele/cleAffichage';
import type { Fiche } from '../data/modele/types';
import { ecartPaiement, STATUT_RECU_VALIDE } from '../data/store/paiements';
import { estAnnule, lireMontant, texte } from './lecture';

export const REGLE_ANNULEES =
  'Les lignes « Annulée » sont affichées mais exclues des totaux ; une ligne au montant illisible est listée à part et exclue aussi.';

export type Exclusion = 'annulee' | 'illisible' | null;
export type TypeLigne = 'cuisine' | 'mission' | 'caisse';

export interface LigneDossier {
  type: TypeLigne;
  fiche: Fiche;
  reference: string;
  libelle: string;
  date: string;
  statut: string;
  /** Portions (kitchen) or agents (mission); undefined for cash lines or when unreadable. */
  quantite?: number;
  /** Undefined when the stored amount is unreadable. */
  montant?: number;
  exclusion: Exclusion;
  /** Cash lines only. */
  sens?: 'entree' | 'sortie';
  mode?: string;
}

export interface TablesDossier {
  evenements: readonly Fiche[];
  cuisine: readonly Fiche[];
  missions: readonly Fiche[];
  caisse: readonly Fiche[];
}

export interface Devis {
  convives?: number;
  prixParConvive?: number;
  /** Undefined when the quote carries no readable total. */
  total?: number;
  verse?: number;
  reste?: number;
  annule: boolean;
}

export interface ParMode {
  mode: string;
  recu: number;
  depense: number;
}

export interface Rentabilite {
  /** Undefined when the quote has no total: the margin cannot be computed. */
  recette?: number;
  coutCuisine: number;
  coutEquipe: number;
  achats: number;
  couts: number;
  marge?: number;
  /** Margin over revenue, in percent; undefined without a revenue above 0. */
  margePourcent?: number;
  coutParConvive?: number;
  encaisse: number;
  resteAEncaisser?: number;
}

export interface DossierEvenement {
  cle: string;
  evenement: Fiche;
  /** Other events carrying the same number: their lines cannot be told apart from this one's. */
  homonymes: number;
  devis: Devis;
  cuisine: LigneDossier[];
  missions: LigneDossier[];
  caisse: LigneDossier[];
  parMode: ParMode[];
  rentabilite: Rentabilite;
  annulees: number;
  illisibles: number;
  /** The paid amount typed on the event, when it differs from the validated receipts linked to it. */
  ecartPaiement: { saisi: number; recus: number } | null;
}

/** A movement is an entry when its type, lower-cased, contains "entr"; everything else is an exit. */
export const estEntree = (typeMouvement: unknown): boolean => texte(typeMouvement).toLowerCase().includes('entr');

const lieA = (f: Fiche, cle: string) => texte(f.numero_evenement) === cle;

function ligne(
  type: TypeLigne,
  f: Fiche,
  reference: string,
  libelle: string,
  date: unknown,
  montantBrut: unknown,
  q?: unknown,
): LigneDossier {
  const montant = lireMontant(montantBrut);
  const statut = texte(f.statut);
  const exclusion: Exclusion = montant === undefined ? 'illisible' : estAnnule(statut) ? 'annulee' : null;
  const l: LigneDossier = { type, fiche: f, reference, libelle, date: texte(date), statut, montant, exclusion };
  if (q !== undefined) l.quantite = lireMontant(q);
  return l;
}

/** Sum of the lines that count. */
const somme = (lignes: readonly LigneDossier[]) => lignes.reduce((s, l) => (l.exclusion === null ? s + (l.montant ?? 0) : s), 0);

function devisDe(e: Fiche): Devis {
  const d: Devis = { annule: estAnnule(e.statut) };
  const lire = (cle: string) => (texte(e[cle]) === '' ? undefined : lireMontant(e[cle]));
  d.convives = lire('quantite');
  d.prixParConvive = lire('prix_unitaire');
  d.total = lire('montant_total');
  d.verse = lire('montant_verse');
  d.reste = lire('reste_a_payer');
  return d;
}

export function construireDossier(evenement: Fiche, tables: TablesDossier): DossierEvenement {
  const cle = cleAffichage(evenement);
  const homonymes = tables.evenements.filter((e) => e.id !== evenement.id && cleAffichage(e) === cle).length;
  const cuisine = tables.cuisine
    .filter((f) => lieA(f, cle))
    .map((f) => ligne('cuisine', f, texte(f.reference_menu), texte(f.designation), f.date_preparation, f.montant_total, f.quantite));
  const missions = tables.missions
    .filter((f) => lieA(f, cle))
    .map((f) => ligne('mission', f, texte(f.numero_mission), texte(f.type_mission), f.date_mission, f.montant_total, f.quantite));
  const caisse = tables.caisse
    .filter((f) => lieA(f, cle))
    .map((f) => ({
      ...ligne('caisse', f, texte(f.reference_mvt), texte(f.libelle_operation), f.date_mvt, f.montant_mvt),
      sens: estEntree(f.type_mouvement) ? ('entree' as const) : ('sortie' as const),
      mode: texte(f.mode_paiement) || 'Non précisé',
    }));

  const devis = devisDe(evenement);
  const entrees = caisse.filter((l) => l.sens === 'entree');
  const sorties = caisse.filter((l) => l.sens === 'sortie');
  const coutCuisine = somme(cuisine);
  const coutEquipe = somme(missions);
  const achats = somme(sorties);
  const couts = coutCuisine + coutEquipe + achats;
  // What the client paid is what the event's paid amount follows: validated entries only (see data/store/paiements).
  const encaisse = somme(entrees.filter((l) => l.statut === STATUT_RECU_VALIDE));
  // A cancelled event earns nothing; what was spent on it stays a cost.
  const recette = devis.annule ? 0 : devis.total;
  const r: Rentabilite = { recette, coutCuisine, coutEquipe, achats, couts, encaisse };
  if (recette !== undefined) {
    r.marge = recette - couts;
    if (recette > 0) r.margePourcent = (r.marge / recette) * 100;
    r.resteAEncaisser = Math.max(0, recette - encaisse);
  }
  if (devis.convives !== undefined && devis.convives > 0) r.coutParConvive = couts / devis.convives;

  const modes = new Map<string, ParMode>();
  for (const l of caisse) {
    if (l.exclusion !== null) continue;
    const m = modes.get(l.mode!) ?? { mode: l.mode!, recu: 0, depense: 0 };
    // Received by mode adds up to what was cashed: a pending entry is not money received yet.
    if (l.sens === 'entree') m.recu += l.statut === STATUT_RECU_VALIDE ? (l.montant ?? 0) : 0;
    else m.depense += l.montant ?? 0;
    modes.set(l.mode!, m);
  }
  const toutes = [...cuisine, ...missions, ...caisse];
  return {
    cle,
    evenement,
    homonymes,
    devis,
    cuisine,
    missions,
    caisse,
    parMode: [...modes.values()].sort((a, b) => a.mode.localeCompare(b.mode, 'fr')),
    rentabilite: r,
    annulees: toutes.filter((l) => l.exclusion === 'annulee').length,
    illisibles: toutes.filter((l) => l.exclusion === 'illisible').length,
    ecartPaiement: ecartPaiement(evenement, tables.caisse),
  };
}

/** "30,4 %": one decimal, French comma; "—" when there is nothing to divide by. */
export function afficherPourcent(p: number | undefined): string {
  if (p === undefined || !Number.isFinite(p)) return '—';
  const arrondi = Math.round(p * 10) / 10;
  return `${arrondi.toFixed(1).replace('.', ',').replace('-0,0', '0,0')} %`;
}

/** Kitchen, mission and cash lines whose event number names no event of the current mode. */
export function lignesSansEvenement(tables: TablesDossier): number {
  const cles = new Set(tables.evenements.map((e) => cleAffichage(e)));
  return [...tables.cuisine, ...tables.missions, ...tables.caisse].filter((f) => !cles.has(texte(f.numero_evenement))).length;
}
