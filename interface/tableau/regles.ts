// What the morning dashboard answers, as pure rules over the module tables: what is coming in the next days, who
// still owes money, the month's cash, the stock to reorder and how the last twelve months went. Each rule reads
// records the way the module it comes from does (the planning's placement, the event file's formulas, the modules'
// indicator rules), so that a figure here is never a second truth beside the one its module shows.
import { cleAffichage } from '../data/modele/cleAffichage';
import type { Fiche } from '../data/modele/types';
import { enAlerte } from '../data/modules/stocks';
import { estAnnule, lireDate, lireMontant, texte } from '../evenement/lecture';
import { construireDossier, estEntree } from '../evenement/rentabilite';
import { jusquauBout } from '../kit/tranches';
import { ajouterJours, elementsDuJour, elementsPlanning, MOIS, placer, type ElementPlanning } from '../planning/placement';

export interface TablesTableau {
  evenements: readonly Fiche[];
  cuisine: readonly Fiche[];
  stocks: readonly Fiche[];
  missions: readonly Fiche[];
  caisse: readonly Fiche[];
}

// ------------------------------------------------------------------------------------------------ coming up

export const JOURS_A_VENIR = 7;

/** Events, kitchen runs and missions of today and the six days after, today first; cancelled ones left out. */
export function aVenir(t: TablesTableau, isoAujourdhui: string): ElementPlanning[] {
  const planning = placer(elementsPlanning({ evenements: t.evenements, cuisine: t.cuisine, missions: t.missions }));
  const resultat: ElementPlanning[] = [];
  for (let i = 0; i < JOURS_A_VENIR; i++) {
    for (const e of elementsDuJour(planning, ajouterJours(isoAujourdhui, i))) if (!e.annule) resultat.push(e);
  }
  return resultat;
}

// ------------------------------------------------------------------------------------------------ to collect

/** A quote counts as money to collect once the client has said yes and until the event is settled. */
export const STATUTS_A_RECOUVRER: readonly string[] = ['Confirmé', 'En préparation'];

export interface ARecouvrer {
  evenement: Fiche;
  reste: number;
  /** "AAAA-MM-JJ", or '' when the event's date is unreadable (such events come last). */
  iso: string;
}

export interface Recouvrement {
  lignes: ARecouvrer[];
  total: number;
  /** Events to collect whose balance cannot be read: listed apart, never summed. */
  illisibles: Fiche[];
}

export function recouvrement(evenements: readonly Fiche[]): Recouvrement {
  const lignes: ARecouvrer[] = [];
  const illisibles: Fiche[] = [];
  for (const e of evenements) {
    if (!STATUTS_A_RECOUVRER.includes(texte(e.statut))) continue;
    const reste = lireMontant(e.reste_a_payer);
    if (reste === undefined) illisibles.push(e);
    else if (reste > 0) lignes.push({ evenement: e, reste, iso: lireDate(e.date_evenement) ?? '' });
  }
  // Soonest first; an unreadable date sorts after every real one.
  lignes.sort((a, b) => (a.iso || '9999').localeCompare(b.iso || '9999') || b.reste - a.reste);
  return { lignes, total: lignes.reduce((s, l) => s + l.reste, 0), illisibles };
}

/** The reminder a caterer sends on WhatsApp: polite, with the amount and the event's date. */
export function messageRelance(e: Fiche, montant: string, organisme: string): string {
  const client = texte(e.client_nom);
  const quoi = texte(e.type_evenement).toLowerCase() || 'événement';
  const date = texte(e.date_evenement);
  const numero = cleAffichage(e);
  return [
    `Bonjour${client ? ` ${client}` : ''},`,
    `Nous vous rappelons qu'il reste ${montant} à régler pour votre ${quoi}${date ? ` du ${date}` : ''}${numero ? ` (dossier ${numero})` : ''}.`,
    'Merci de nous indiquer quand le règlement pourra être fait (Mobile Money, espèces ou virement).',
    `Bien cordialement,${organisme ? `\n${organisme}` : ''}`,
  ].join('\n');
}

// ------------------------------------------------------------------------------------------------ cash this month

export interface ModeCaisse {
  mode: string;
  entrees: number;
  sorties: number;
}

export interface CaisseMois {
  entrees: number;
  sorties: number;
  solde: number;
  parMode: ModeCaisse[];
  /** Movements of the month whose amount cannot be read: listed apart, never summed. */
  illisibles: Fiche[];
}

/** Movements dated in the month "AAAA-MM", cancelled ones excluded as in the module's own totals. */
export function caisseDuMois(caisse: readonly Fiche[], moisIso: string): CaisseMois {
  const modes = new Map<string, ModeCaisse>();
  const illisibles: Fiche[] = [];
  let entrees = 0;
  let sorties = 0;
  for (const f of caisse) {
    if (estAnnule(f.statut) || !(lireDate(f.date_mvt) ?? '').startsWith(moisIso)) continue;
    const montant = lireMontant(f.montant_mvt);
    if (montant === undefined) {
      illisibles.push(f);
      continue;
    }
    const nom = texte(f.mode_paiement) || 'Non précisé';
    const m = modes.get(nom) ?? { mode: nom, entrees: 0, sorties: 0 };
    if (estEntree(f.type_mouvement)) {
      m.entrees += montant;
      entrees += montant;
    } else {
      m.sorties += montant;
      sorties += montant;
    }
    modes.set(nom, m);
  }
  const parMode = [...modes.values()].sort((a, b) => b.entrees + b.sorties - (a.entrees + a.sorties) || a.mode.localeCompare(b.mode, 'fr'));
  return { entrees, sorties, solde: entrees - sorties, parMode, illisibles };
}

// ------------------------------------------------------------------------------------------------ stock alerts

/** Items at or under their threshold or marked "Stock bas", the emptiest (relative to the threshold) first. */
export function alertesStock(stocks: readonly Fiche[]): Fiche[] {
  const manque = (f: Fiche) => (lireMontant(f.quantite_stock) ?? 0) - (lireMontant(f.seuil_alerte) ?? 0);
  return stocks.filter(enAlerte).sort((a, b) => manque(a) - manque(b) || texte(a.designation).localeCompare(texte(b.designation), 'fr'));
}

// ------------------------------------------------------------------------------------------------ twelve months

export interface Mois {
  /** "AAAA-MM". */
  mois: string;
  recette: number;
  couts: number;
  marge: number;
  evenements: number;
}

export interface DouzeMois {
  mois: Mois[];
  /** Events of the period left out of the sums: quote total unreadable. */
  sansTotal: Fiche[];
  /** Events whose date cannot be read: no month to put them in. */
  sansDate: Fiche[];
  /** Linked lines of the period with an unreadable amount (left out of the costs, as in the event file). */
  lignesIllisibles: number;
}

/** The twelve months ending with the month of the given day, oldest first. */
export function douzeDerniersMois(isoAujourdhui: string): string[] {
  const a = Number(isoAujourdhui.slice(0, 4));
  const m = Number(isoAujourdhui.slice(5, 7)) - 1;
  return Array.from({ length: 12 }, (_, i) => {
    const k = a * 12 + m - 11 + i;
    return `${String(Math.floor(k / 12)).padStart(4, '0')}-${String((k % 12) + 1).padStart(2, '0')}`;
  });
}

type Lies = { cuisine: Fiche[]; missions: Fiche[]; caisse: Fiche[] };

// One pass over the linked tables instead of one per event: the event file's own filter is the key equality.
function indexerLies(t: TablesTableau): Map<string, Lies> {
  const index = new Map<string, Lies>();
  const ajouter = (genre: keyof Lies, f: Fiche) => {
    const cle = texte(f.numero_evenement);
    if (cle === '') return;
    const l = index.get(cle) ?? { cuisine: [], missions: [], caisse: [] };
    l[genre].push(f);
    index.set(cle, l);
  };
  for (const f of t.cuisine) ajouter('cuisine', f);
  for (const f of t.missions) ajouter('missions', f);
  for (const f of t.caisse) ajouter('caisse', f);
  return index;
}

interface ChiffresEvenement {
  recette: number | undefined;
  couts: number;
  illisibles: number;
}

// The event file of an event depends on the event and its linked lines only. Kept tables keep the records that did
// not change, so an event whose record and linked lines are the same objects as last time has the same figures: a
// dashboard shown again after a save recomputes the events that save touched, not the whole year.
const dejaCalcules = new WeakMap<Fiche, { lies: Lies; chiffres: ChiffresEvenement }>();
const memes = (a: readonly Fiche[], b: readonly Fiche[]) => a.length === b.length && a.every((f, i) => f === b[i]);

function chiffresEvenement(e: Fiche, lies: Lies): ChiffresEvenement {
  const avant = dejaCalcules.get(e);
  if (
    avant &&
    memes(avant.lies.cuisine, lies.cuisine) &&
    memes(avant.lies.missions, lies.missions) &&
    memes(avant.lies.caisse, lies.caisse)
  ) {
    return avant.chiffres;
  }
  const d = construireDossier(e, { evenements: [e], ...lies });
  const chiffres = { recette: d.rentabilite.recette, couts: d.rentabilite.couts, illisibles: d.illisibles };
  dejaCalcules.set(e, { lies, chiffres });
  return chiffres;
}

/** Events between two points where the twelve months may pause for the page (see kit/tranches). */
const EVENEMENTS_PAR_PAS = 100;

/** Revenue quoted, costs and gross margin per month of the event's date, by the event file's formulas; yields now
 *  and then so that a large business's year can be computed without holding the page. */
export function* etapesDouzeMois(t: TablesTableau, isoAujourdhui: string): Generator<void, DouzeMois> {
  const cles = douzeDerniersMois(isoAujourdhui);
  const parMois = new Map<string, Mois>(cles.map((mois) => [mois, { mois, recette: 0, couts: 0, marge: 0, evenements: 0 }]));
  const r: DouzeMois = { mois: [...parMois.values()], sansTotal: [], sansDate: [], lignesIllisibles: 0 };
  const index = indexerLies(t);
  yield;
  const aucun: Lies = { cuisine: [], missions: [], caisse: [] };
  let pas = 0;
  for (const e of t.evenements) {
    const iso = lireDate(e.date_evenement);
    if (iso === undefined) {
      r.sansDate.push(e);
      continue;
    }
    const m = parMois.get(iso.slice(0, 7));
    if (!m) continue;
    if (++pas % EVENEMENTS_PAR_PAS === 0) yield;
    const c = chiffresEvenement(e, index.get(cleAffichage(e)) ?? aucun);
    r.lignesIllisibles += c.illisibles;
    if (c.recette === undefined) {
      r.sansTotal.push(e);
      continue;
    }
    m.recette += c.recette;
    m.couts += c.couts;
    m.marge = m.recette - m.couts;
    m.evenements += 1;
  }
  return r;
}

export const douzeMois = (t: TablesTableau, isoAujourdhui: string): DouzeMois => jusquauBout(etapesDouzeMois(t, isoAujourdhui));

const NOMS_MOIS = ['janv.', 'févr.', 'mars', 'avr.', 'mai', 'juin', 'juil.', 'août', 'sept.', 'oct.', 'nov.', 'déc.'];

/** "déc. 2026" for a chart's axis. */
export const moisCourt = (mois: string) => `${NOMS_MOIS[Number(mois.slice(5, 7)) - 1]} ${mois.slice(0, 4)}`;
/** "Décembre 2026" for a table or a document. */
export function moisLong(mois: string): string {
  const t = `${MOIS[Number(mois.slice(5, 7)) - 1]} ${mois.slice(0, 4)}`;
  return t.charAt(0).toUpperCase() + t.slice(1);
}
