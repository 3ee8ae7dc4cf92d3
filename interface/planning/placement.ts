// Where the planning puts each dated record: events (module 1), kitchen preparations (module 2) and missions
// (module 4) on the day their date names. Weeks start on Monday. Day arithmetic is done on UTC dates so that a
// change to summer time never moves a record to the neighbouring day. A record whose date is empty or unreadable
// goes to a separate list instead of landing on a wrong day.
import { couleurStatut, type CouleurStatut } from '../data/modele/statut';
import type { Fiche } from '../data/modele/types';
import { estAnnule, lireDate, texte } from '../evenement/lecture';

export type GenreElement = 'evenement' | 'cuisine' | 'mission';

export interface ElementPlanning {
  genre: GenreElement;
  moduleId: string;
  fiche: Fiche;
  /** "AAAA-MM-JJ", or '' for an unreadable date. */
  iso: string;
  dateBrute: string;
  heure: string;
  titre: string;
  statut: string;
  couleur: CouleurStatut;
  annule: boolean;
}

export interface TablesPlanning {
  evenements: readonly Fiche[];
  cuisine: readonly Fiche[];
  missions: readonly Fiche[];
}

export interface Planning {
  /** Readable dates, by "AAAA-MM-JJ", each day in no given order: read a day through elementsDuJour. */
  parJour: Map<string, ElementPlanning[]>;
  illisibles: ElementPlanning[];
}

const joindre = (...parts: string[]) => parts.filter((p) => p !== '').join(' · ');
const RANG: Readonly<Record<GenreElement, number>> = { evenement: 0, cuisine: 1, mission: 2 };
// One collator for every comparison: localeCompare with a locale builds a new one on each call, which costs
// hundreds of milliseconds over ten thousand records.
const COLLATEUR = new Intl.Collator('fr');
const comparerTexte = (a: string, b: string) => (a < b ? -1 : a > b ? 1 : 0);

// Ten thousand records share a few hundred dates and a handful of statuses: each is read once per call.
function memoriser<T>(lire: (t: string) => T): (t: string) => T {
  const deja = new Map<string, T>();
  return (t) => {
    let v = deja.get(t);
    if (v === undefined && !deja.has(t)) {
      v = lire(t);
      deja.set(t, v);
    }
    return v as T;
  };
}

export function elementsPlanning(t: TablesPlanning): ElementPlanning[] {
  const iso = memoriser((d) => lireDate(d) ?? '');
  const couleur = memoriser(couleurStatut);
  const element = (genre: GenreElement, moduleId: string, f: Fiche, date: unknown, heure: unknown, titre: string): ElementPlanning => {
    const statut = texte(f.statut);
    return {
      genre,
      moduleId,
      fiche: f,
      iso: typeof date === 'string' ? iso(date) : '',
      dateBrute: texte(date),
      heure: texte(heure),
      titre,
      statut,
      couleur: couleur(statut),
      annule: estAnnule(statut),
    };
  };
  return [
    ...t.evenements.map((f) =>
      element(
        'evenement',
        'module1',
        f,
        f.date_evenement,
        f.heure_service,
        joindre(texte(f.numero_evenement), texte(f.type_evenement), texte(f.client_nom)),
      ),
    ),
    ...t.cuisine.map((f) =>
      element('cuisine', 'module2', f, f.date_preparation, '', joindre(texte(f.numero_evenement), texte(f.designation))),
    ),
    ...t.missions.map((f) =>
      element('mission', 'module4', f, f.date_mission, f.heure_depart, joindre(texte(f.numero_evenement), texte(f.type_mission))),
    ),
  ];
}

export function placer(elements: readonly ElementPlanning[]): Planning {
  const parJour = new Map<string, ElementPlanning[]>();
  const illisibles: ElementPlanning[] = [];
  for (const e of elements) {
    if (e.iso === '') {
      illisibles.push(e);
      continue;
    }
    const jour = parJour.get(e.iso);
    if (jour) jour.push(e);
    else parJour.set(e.iso, [e]);
  }
  return { parJour, illisibles };
}

// Ordering every day of two years of records costs more than placing them, and a view shows six weeks at most:
// a day is ordered the first time it is shown, once (the order depends only on the day's elements).
const ordonnes = new WeakSet<ElementPlanning[]>();
const VIDE: readonly ElementPlanning[] = [];

/** The day's elements in the order events, kitchen, missions, then by time and title. */
export function elementsDuJour(p: Planning, iso: string): readonly ElementPlanning[] {
  const jour = p.parJour.get(iso);
  if (!jour) return VIDE;
  if (!ordonnes.has(jour)) {
    jour.sort((a, b) => RANG[a.genre] - RANG[b.genre] || comparerTexte(a.heure, b.heure) || COLLATEUR.compare(a.titre, b.titre));
    ordonnes.add(jour);
  }
  return jour;
}

export interface JourGrille {
  iso: string;
  jour: number;
  dansPeriode: boolean;
  aujourdhui: boolean;
  elements: readonly ElementPlanning[];
  /** Two events or more not cancelled: the day needs the owner's attention. */
  chargee: boolean;
}

const deux = (n: number) => String(n).padStart(2, '0');
const versIso = (d: Date) => `${String(d.getUTCFullYear()).padStart(4, '0')}-${deux(d.getUTCMonth() + 1)}-${deux(d.getUTCDate())}`;

function dateUtc(iso: string): Date {
  const [a, m, j] = iso.split('-').map(Number);
  return new Date(Date.UTC(a, m - 1, j));
}

export function ajouterJours(iso: string, n: number): string {
  const d = dateUtc(iso);
  d.setUTCDate(d.getUTCDate() + n);
  return versIso(d);
}

/** The Monday of the week holding the day. */
export function lundiDe(iso: string): string {
  const jourSemaine = (dateUtc(iso).getUTCDay() + 6) % 7; // Monday 0 … Sunday 6
  return ajouterJours(iso, -jourSemaine);
}

function jourGrille(p: Planning, iso: string, dansPeriode: boolean, aujourdhui: string): JourGrille {
  const elements = elementsDuJour(p, iso);
  const evenements = elements.filter((e) => e.genre === 'evenement' && !e.annule).length;
  return { iso, jour: Number(iso.slice(8)), dansPeriode, aujourdhui: iso === aujourdhui, elements, chargee: evenements >= 2 };
}

/** Whole weeks, Monday to Sunday, from the week of the 1st to the week of the last day of the month (1 to 12). */
export function grilleMois(p: Planning, annee: number, mois: number, aujourdhui: string): JourGrille[][] {
  const premier = `${String(annee).padStart(4, '0')}-${deux(mois)}-01`;
  const prefixe = premier.slice(0, 7);
  const semaines: JourGrille[][] = [];
  let jour = lundiDe(premier);
  while (semaines.length === 0 || jour.slice(0, 7) === prefixe) {
    const semaine: JourGrille[] = [];
    for (let i = 0; i < 7; i++) {
      semaine.push(jourGrille(p, jour, jour.slice(0, 7) === prefixe, aujourdhui));
      jour = ajouterJours(jour, 1);
    }
    semaines.push(semaine);
  }
  return semaines;
}

export function grilleSemaine(p: Planning, jourDansSemaine: string, aujourdhui: string): JourGrille[] {
  const lundi = lundiDe(jourDansSemaine);
  return Array.from({ length: 7 }, (_, i) => jourGrille(p, ajouterJours(lundi, i), true, aujourdhui));
}

/** The phone's list: only the days of the month that hold something, in date order. */
export function joursAvecElements(p: Planning, annee: number, mois: number, aujourdhui: string): JourGrille[] {
  const prefixe = `${String(annee).padStart(4, '0')}-${deux(mois)}`;
  return [...p.parJour.keys()]
    .filter((iso) => iso.startsWith(prefixe))
    .sort()
    .map((iso) => jourGrille(p, iso, true, aujourdhui));
}

export const MOIS = [
  'janvier',
  'février',
  'mars',
  'avril',
  'mai',
  'juin',
  'juillet',
  'août',
  'septembre',
  'octobre',
  'novembre',
  'décembre',
];
export const JOURS_COURTS = ['Lun', 'Mar', 'Mer', 'Jeu', 'Ven', 'Sam', 'Dim'];
const JOURS = ['lundi', 'mardi', 'mercredi', 'jeudi', 'vendredi', 'samedi', 'dimanche'];

/** "Samedi 12 décembre 2026". */
export function libelleJour(iso: string): string {
  const j = JOURS[(dateUtc(iso).getUTCDay() + 6) % 7];
  const t = `${j} ${Number(iso.slice(8))} ${MOIS[Number(iso.slice(5, 7)) - 1]} ${iso.slice(0, 4)}`;
  return t.charAt(0).toUpperCase() + t.slice(1);
}

/** "12/12/2026" for a day of the grid. */
export const isoVersJJMMAAAA = (iso: string) => `${iso.slice(8)}/${iso.slice(5, 7)}/${iso.slice(0, 4)}`;

/** Month shown after a step of n months (n may be negative). */
export function decalerMois(annee: number, mois: number, n: number): { annee: number; mois: number } {
  const i = annee * 12 + (mois - 1) + n;
  return { annee: Math.floor(i / 12), mois: (i % 12) + 1 };
}
