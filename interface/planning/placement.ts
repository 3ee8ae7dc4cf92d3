// Where the planning puts each dated record: events (module 1), kitchen preparations (module 2) and missions
// (module 4) on the day their date names. Weeks start on Monday. Day arithmetic is done on UTC dates so that a
// change to summer time never moves a record to the neighbouring day. A record whose date is empty or unreadable
// goes to a separate list instead of landing on a wrong day.
import { couleurStatut, type CouleurStatut } from '../data/modele/statut';
import type { Fiche } from '../data/modele/types';
import { estAnnule, lireDate, texte } from '../evenement/lecture';
import { memoriser, parIdentite } from '../kit/parIdentite';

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
  /** The elements of a day "AAAA-MM-JJ" in no given order, undefined when none: read a day through elementsDuJour. */
  jour(iso: string): ElementPlanning[] | undefined;
  /** The days holding something, in no given order. */
  jours(): Iterable<string>;
  illisibles: readonly ElementPlanning[];
}

const joindre = (...parts: string[]) => parts.filter((p) => p !== '').join(' · ');
const RANG: Readonly<Record<GenreElement, number>> = { evenement: 0, cuisine: 1, mission: 2 };
// One collator for every comparison: localeCompare with a locale builds a new one on each call, which costs
// hundreds of milliseconds over ten thousand records.
const COLLATEUR = new Intl.Collator('fr');
const comparerTexte = (a: string, b: string) => (a < b ? -1 : a > b ? 1 : 0);

type Lecteurs = { iso: (date: string) => string; couleur: (statut: string) => CouleurStatut };
const lecteurs = (): Lecteurs => ({ iso: memoriser((d) => lireDate(d) ?? ''), couleur: memoriser(couleurStatut) });

function element(genre: GenreElement, f: Fiche, l: Lecteurs): ElementPlanning {
  const [moduleId, date, heure, titre] =
    genre === 'evenement'
      ? ['module1', f.date_evenement, f.heure_service, joindre(texte(f.numero_evenement), texte(f.type_evenement), texte(f.client_nom))]
      : genre === 'cuisine'
        ? ['module2', f.date_preparation, '', joindre(texte(f.numero_evenement), texte(f.designation))]
        : ['module4', f.date_mission, f.heure_depart, joindre(texte(f.numero_evenement), texte(f.type_mission))];
  const statut = texte(f.statut);
  return {
    genre,
    moduleId,
    fiche: f,
    iso: typeof date === 'string' ? l.iso(date) : '',
    dateBrute: texte(date),
    heure: texte(heure),
    titre,
    statut,
    couleur: l.couleur(statut),
    annule: estAnnule(statut),
  };
}

export function elementsPlanning(t: TablesPlanning): ElementPlanning[] {
  const l = lecteurs();
  return [
    ...t.evenements.map((f) => element('evenement', f, l)),
    ...t.cuisine.map((f) => element('cuisine', f, l)),
    ...t.missions.map((f) => element('mission', f, l)),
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
  return { jour: (iso) => parJour.get(iso), jours: () => parJour.keys(), illisibles };
}

// Ordering every day of two years of records costs more than placing them, and a view shows six weeks at most:
// a day is ordered the first time it is shown, once (the order depends only on the day's elements).
const ordonnes = new WeakSet<ElementPlanning[]>();
const VIDE: readonly ElementPlanning[] = [];

/** The day's elements in the order events, kitchen, missions, then by time and title. */
export function elementsDuJour(p: Planning, iso: string): readonly ElementPlanning[] {
  const jour = p.jour(iso);
  if (!jour) return VIDE;
  if (!ordonnes.has(jour)) {
    jour.sort((a, b) => RANG[a.genre] - RANG[b.genre] || comparerTexte(a.heure, b.heure) || COLLATEUR.compare(a.titre, b.titre));
    ordonnes.add(jour);
  }
  return jour;
}

// Over kept tables (see kit/parIdentite): each table's records are put on their days once per version, which reads
// one date per record; an element is made only for a day someone looks at (a view shows six weeks at most, the
// dashboard seven days), once per record. The planning or the dashboard shown again, or after one record was saved,
// place again only the table that changed, and make the elements of the records that changed.
const DATES: Readonly<Record<GenreElement, (f: Fiche) => unknown>> = {
  evenement: (f) => f.date_evenement,
  cuisine: (f) => f.date_preparation,
  mission: (f) => f.date_mission,
};

interface TablePlacee {
  genre: GenreElement;
  parJour: Map<string, Fiche[]>;
  illisibles: ElementPlanning[];
}

function elementGarde(genre: GenreElement): (f: Fiche, l: Lecteurs) => ElementPlanning {
  const faits = new WeakMap<Fiche, ElementPlanning>();
  return (f, l) => {
    let e = faits.get(f);
    if (!e) faits.set(f, (e = element(genre, f, l)));
    return e;
  };
}
const ELEMENTS: Readonly<Record<GenreElement, (f: Fiche, l: Lecteurs) => ElementPlanning>> = {
  evenement: elementGarde('evenement'),
  cuisine: elementGarde('cuisine'),
  mission: elementGarde('mission'),
};

const placementGarde = (genre: GenreElement) =>
  parIdentite((fiches: readonly Fiche[]): TablePlacee => {
    const l = lecteurs();
    const parJour = new Map<string, Fiche[]>();
    const illisibles: ElementPlanning[] = [];
    for (const f of fiches) {
      const date = DATES[genre](f);
      const iso = typeof date === 'string' ? l.iso(date) : '';
      if (iso === '') {
        illisibles.push(ELEMENTS[genre](f, l));
        continue;
      }
      const jour = parJour.get(iso);
      if (jour) jour.push(f);
      else parJour.set(iso, [f]);
    }
    return { genre, parJour, illisibles };
  });
const PLACEMENTS = { evenement: placementGarde('evenement'), cuisine: placementGarde('cuisine'), mission: placementGarde('mission') };

// A day's elements in the tables' order (events, kitchen, missions), as placer lays them, made on first reading.
function reunir(parties: readonly TablePlacee[]): Planning {
  const l = lecteurs();
  const faits = new Map<string, ElementPlanning[] | undefined>();
  return {
    jour(iso) {
      if (faits.has(iso)) return faits.get(iso);
      let jour: ElementPlanning[] | undefined;
      for (const p of parties) for (const f of p.parJour.get(iso) ?? []) (jour ??= []).push(ELEMENTS[p.genre](f, l));
      faits.set(iso, jour);
      return jour;
    },
    jours: () => new Set(parties.flatMap((p) => [...p.parJour.keys()])),
    illisibles: parties.flatMap((p) => p.illisibles),
  };
}

const planifies = parIdentite((evenements: readonly Fiche[]) =>
  parIdentite((cuisine: readonly Fiche[]) =>
    parIdentite((missions: readonly Fiche[]) =>
      reunir([PLACEMENTS.evenement(evenements), PLACEMENTS.cuisine(cuisine), PLACEMENTS.mission(missions)]),
    ),
  ),
);

/** placer(elementsPlanning(t)) for tables that are never changed once read, kept with them. */
export const planifier = (t: TablesPlanning): Planning => planifies(t.evenements)(t.cuisine)(t.missions);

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
  return [...p.jours()]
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
