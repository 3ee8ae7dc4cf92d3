// What the morning dashboard answers, as pure rules over the module tables: what is coming in the next days, who
// still owes money, the month's cash, the stock to reorder and how the last twelve months went. Each rule reads
// records the way the module it comes from does (the planning's placement, the event file's formulas, the modules'
// indicator rules), so that a figure here is never a second truth beside the one its module shows.
// The tables given are never changed once read (kept tables, see kit/parIdentite): each rule keeps what it derives
// with the table it read, so the dashboard shown again costs what changed since, not the size of the business.
import { cleAffichage } from '../data/modele/cleAffichage';
import type { Fiche } from '../data/modele/types';
import { enAlerte } from '../data/modules/stocks';
import { estAnnule, lireDate, lireMontant, texte } from '../evenement/lecture';
import { construireDossier, estEntree } from '../evenement/rentabilite';
import { jusquauBout } from '../kit/tranches';
import { memoriser, parIdentite } from '../kit/parIdentite';
import { ajouterJours, elementsDuJour, MOIS, planifier, type ElementPlanning } from '../planning/placement';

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
  const planning = planifier(t);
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

export const recouvrement = parIdentite((evenements: readonly Fiche[]): Recouvrement => {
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
});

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

// A table version's movements are grouped by month once (in table order, so the sums add in the same order as over
// the whole table); each month's figures are then kept with that version.
const MOIS_ISO = /^\d{4}-\d{2}$/;
const caisseParMois = parIdentite((caisse: readonly Fiche[]) => {
  const moisDe = memoriser((date) => (lireDate(date) ?? '').slice(0, 7));
  const parMois = new Map<string, Fiche[]>();
  for (const f of caisse) {
    const mois = typeof f.date_mvt === 'string' ? moisDe(f.date_mvt) : '';
    const liste = parMois.get(mois);
    if (liste) liste.push(f);
    else parMois.set(mois, [f]);
  }
  return { parMois, figures: new Map<string, CaisseMois>() };
});

/** Movements dated in the month "AAAA-MM", cancelled ones excluded as in the module's own totals. */
export function caisseDuMois(caisse: readonly Fiche[], moisIso: string): CaisseMois {
  const c = caisseParMois(caisse);
  let figures = c.figures.get(moisIso);
  if (!figures) c.figures.set(moisIso, (figures = sommerCaisse(MOIS_ISO.test(moisIso) ? (c.parMois.get(moisIso) ?? []) : [])));
  return figures;
}

function sommerCaisse(mouvements: readonly Fiche[]): CaisseMois {
  const modes = new Map<string, ModeCaisse>();
  const illisibles: Fiche[] = [];
  let entrees = 0;
  let sorties = 0;
  for (const f of mouvements) {
    if (estAnnule(f.statut)) continue;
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
export const alertesStock = parIdentite((stocks: readonly Fiche[]): readonly Fiche[] => {
  const manque = (f: Fiche) => (lireMontant(f.quantite_stock) ?? 0) - (lireMontant(f.seuil_alerte) ?? 0);
  return stocks.filter(enAlerte).sort((a, b) => manque(a) - manque(b) || texte(a.designation).localeCompare(texte(b.designation), 'fr'));
});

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

type Lies = { cuisine: readonly Fiche[]; missions: readonly Fiche[]; caisse: readonly Fiche[] };

// One pass over a linked table instead of one per event, once per version of that table: the event file's own
// filter is the key equality. An event's lines are then the same array while their table is unchanged.
const parEvenement = parIdentite((fiches: readonly Fiche[]) => {
  const index = new Map<string, Fiche[]>();
  for (const f of fiches) {
    const cle = texte(f.numero_evenement);
    if (cle === '') continue;
    const lignes = index.get(cle);
    if (lignes) lignes.push(f);
    else index.set(cle, [f]);
  }
  return index;
});
const AUCUNE: readonly Fiche[] = [];

interface ChiffresEvenement {
  recette: number | undefined;
  couts: number;
  illisibles: number;
}

// The event file of an event depends on the event and its linked lines only. Kept tables keep the records that did
// not change, so an event whose record and linked lines are the same objects as last time has the same figures: a
// dashboard shown again after a save recomputes the events that save touched, not the whole year.
const dejaCalcules = new WeakMap<Fiche, { lies: Lies; chiffres: ChiffresEvenement }>();
const memes = (a: readonly Fiche[], b: readonly Fiche[]) => a === b || (a.length === b.length && a.every((f, i) => f === b[i]));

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
  const gardes = douzeMoisGardes(t.evenements)(t.cuisine)(t.missions)(t.caisse);
  const deja = gardes.get(cles[11]);
  if (deja) return deja;
  const parMois = new Map<string, Mois>(cles.map((mois) => [mois, { mois, recette: 0, couts: 0, marge: 0, evenements: 0 }]));
  const r: DouzeMois = { mois: [...parMois.values()], sansTotal: [], sansDate: [], lignesIllisibles: 0 };
  const [cuisine, missions, caisse] = [parEvenement(t.cuisine), parEvenement(t.missions), parEvenement(t.caisse)];
  yield;
  const dateDe = memoriser((date) => lireDate(date));
  let pas = 0;
  for (const e of t.evenements) {
    const iso = typeof e.date_evenement === 'string' ? dateDe(e.date_evenement) : undefined;
    if (iso === undefined) {
      r.sansDate.push(e);
      continue;
    }
    const m = parMois.get(iso.slice(0, 7));
    if (!m) continue;
    if (++pas % EVENEMENTS_PAR_PAS === 0) yield;
    const cle = cleAffichage(e);
    const lies = { cuisine: cuisine.get(cle) ?? AUCUNE, missions: missions.get(cle) ?? AUCUNE, caisse: caisse.get(cle) ?? AUCUNE };
    const c = chiffresEvenement(e, lies);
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
  gardes.set(cles[11], r);
  return r;
}

// The year's figures per set of table versions and last month: shown again over the same tables, they are there.
const douzeMoisGardes = parIdentite((_e: readonly Fiche[]) =>
  parIdentite((_c: readonly Fiche[]) =>
    parIdentite((_m: readonly Fiche[]) => parIdentite((_k: readonly Fiche[]) => new Map<string, DouzeMois>())),
  ),
);

export const douzeMois = (t: TablesTableau, isoAujourdhui: string): DouzeMois => jusquauBout(etapesDouzeMois(t, isoAujourdhui));

const NOMS_MOIS = ['janv.', 'févr.', 'mars', 'avr.', 'mai', 'juin', 'juil.', 'août', 'sept.', 'oct.', 'nov.', 'déc.'];

/** "déc. 2026" for a chart's axis. */
export const moisCourt = (mois: string) => `${NOMS_MOIS[Number(mois.slice(5, 7)) - 1]} ${mois.slice(0, 4)}`;
/** "Décembre 2026" for a table or a document. */
export function moisLong(mois: string): string {
  const t = `${MOIS[Number(mois.slice(5, 7)) - 1]} ${mois.slice(0, 4)}`;
  return t.charAt(0).toUpperCase() + t.slice(1);
}
