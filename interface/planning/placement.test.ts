import { describe, expect, it } from 'vitest';
import type { Fiche } from '../data/modele/types';
import {
  decalerMois,
  elementsDuJour,
  elementsPlanning,
  grilleMois,
  grilleSemaine,
  joursAvecElements,
  libelleJour,
  lundiDe,
  placer,
  planifier,
  type Planning,
  type TablesPlanning,
} from './placement';

const f = (id: string, v: Record<string, unknown>): Fiche => ({ id, ...v }) as Fiche;

const TABLES = {
  evenements: [
    f('e1', { numero_evenement: 'EVE-1', date_evenement: '12/12/2026', heure_service: '19:30', statut: 'Confirmé' }),
    f('e2', { numero_evenement: 'EVE-2', date_evenement: '12/12/2026', heure_service: '12:00', statut: 'Devis envoyé' }),
    f('e3', { numero_evenement: 'EVE-3', date_evenement: '13/12/2026', statut: 'Confirmé' }),
    f('e4', { numero_evenement: 'EVE-4', date_evenement: '13/12/2026', statut: 'Annulée' }),
    f('e5', { numero_evenement: 'EVE-5', date_evenement: '', statut: 'Confirmé' }),
    f('e6', { numero_evenement: 'EVE-6', date_evenement: '31/02/2026', statut: 'Confirmé' }),
    f('e7', { numero_evenement: 'EVE-7', date_evenement: '2026-12-01', statut: 'Confirmé' }),
    f('e8', { numero_evenement: 'EVE-8', date_evenement: 20261201, statut: 'Confirmé' }),
    f('e9', { numero_evenement: 'EVE-9', date_evenement: '01/01/2027', statut: 'Confirmé' }),
    f('e10', { numero_evenement: 'EVE-10', date_evenement: '30/11/2026', statut: 'Confirmé' }),
  ],
  cuisine: [f('c1', { numero_evenement: 'EVE-1', designation: 'Riz', date_preparation: '12/12/2026', statut: 'Planifié' })],
  missions: [
    f('m1', { numero_evenement: 'EVE-1', type_mission: 'Service', date_mission: '12/12/2026', heure_depart: '16:30', statut: 'Planifiée' }),
  ],
};

const P = placer(elementsPlanning(TABLES));

describe('planning placement', () => {
  it('puts records on their day, in order, and lists empty and malformed dates apart', () => {
    expect(elementsDuJour(P, '2026-12-12').map((e) => e.fiche.id)).toEqual(['e2', 'e1', 'c1', 'm1']);
    expect(P.illisibles.map((e) => e.fiche.id)).toEqual(['e5', 'e6', 'e7', 'e8']);
    expect(elementsDuJour(P, '2026-12-12')[0]).toMatchObject({ titre: 'EVE-2', couleur: 'neutre', heure: '12:00' });
    expect(elementsDuJour(P, '2026-12-13')[1]).toMatchObject({ annule: true, couleur: 'rouge' });
  });

  it('builds the month from Monday to Sunday across its boundaries and flags busy days and today', () => {
    const m = grilleMois(P, 2026, 12, '2026-12-13');
    // 1 December 2026 is a Tuesday: the grid starts on Monday 30 November, ends on Sunday 3 January.
    expect(m.length).toBe(5);
    expect(m[0][0]).toMatchObject({ iso: '2026-11-30', dansPeriode: false });
    expect(m[0][0].elements.map((e) => e.fiche.id)).toEqual(['e10']);
    expect(m[4][6]).toMatchObject({ iso: '2027-01-03', dansPeriode: false });
    const jour = (iso: string) => m.flat().find((j) => j.iso === iso)!;
    expect(jour('2026-12-12').chargee).toBe(true);
    // A cancelled event does not make the day busy.
    expect(jour('2026-12-13')).toMatchObject({ chargee: false, aujourdhui: true });
    expect(m.flat().filter((j) => j.aujourdhui).length).toBe(1);
  });

  it.each([
    [2026, 2, 5, '2026-02-01', '2026-01-26'], // February 2026 starts on a Sunday
    [2021, 2, 4, '2021-02-01', '2021-02-01'], // 28 days from a Monday: exactly four weeks
    [2026, 3, 6, '2026-03-01', '2026-02-23'], // 31 days from a Sunday: six weeks
    [2028, 2, 5, '2028-02-29', '2028-01-31'], // leap year
  ])('month %i-%i has %i weeks, holds %s and starts on %s', (a, mo, semaines, contient, debut) => {
    const m = grilleMois(P, a, mo, '');
    expect(m.length).toBe(semaines);
    expect(m[0][0].iso).toBe(debut);
    expect(m.flat().some((j) => j.iso === contient && j.dansPeriode)).toBe(true);
    expect(m.every((s) => s.length === 7 && lundiDe(s[0].iso) === s[0].iso)).toBe(true);
  });

  it('gives the week from Monday, the phone day list, day labels and month steps', () => {
    expect(grilleSemaine(P, '2027-01-01', '').map((j) => j.iso)).toEqual([
      '2026-12-28',
      '2026-12-29',
      '2026-12-30',
      '2026-12-31',
      '2027-01-01',
      '2027-01-02',
      '2027-01-03',
    ]);
    expect(lundiDe('2026-12-13')).toBe('2026-12-07');
    expect(joursAvecElements(P, 2026, 12, '').map((j) => j.iso)).toEqual(['2026-12-12', '2026-12-13']);
    expect(libelleJour('2026-12-12')).toBe('Samedi 12 décembre 2026');
    expect([decalerMois(2026, 12, 1), decalerMois(2026, 1, -1), decalerMois(2026, 5, -17)]).toEqual([
      { annee: 2027, mois: 1 },
      { annee: 2025, mois: 12 },
      { annee: 2024, mois: 12 },
    ]);
  });
});

describe('planning over kept tables', () => {
  const ids = (p: Planning) =>
    Object.fromEntries(
      [...p.jours()].sort().map((iso) => [iso, elementsDuJour(p, iso).map((e) => `${e.fiche.id}${e.annule ? ' annulé' : ''}`)]),
    );
  const pareil = (t: TablesPlanning) => {
    const attendu = placer(elementsPlanning(t));
    const garde = planifier(t);
    expect(ids(garde)).toEqual(ids(attendu));
    expect(garde.illisibles.map((e) => e.fiche.id)).toEqual(attendu.illisibles.map((e) => e.fiche.id));
    expect(joursAvecElements(garde, 2026, 12, '')).toEqual(joursAvecElements(attendu, 2026, 12, ''));
  };

  it('places as the plain placement does, and follows each new version of a table', () => {
    pareil(TABLES);
    const [e1, e2, ...autres] = TABLES.evenements;
    const versions: [string, TablesPlanning][] = [
      [
        'an event moved to another day, one cancelled',
        { ...TABLES, evenements: [{ ...e1, date_evenement: '13/12/2026' }, { ...e2, statut: 'Annulée' }, ...autres] },
      ],
      [
        'a mission removed, a kitchen run added',
        { ...TABLES, missions: [], cuisine: [...TABLES.cuisine, f('c2', { date_preparation: '01/01/2027', statut: 'Planifié' })] },
      ],
      ['a date made unreadable', { ...TABLES, cuisine: [{ ...TABLES.cuisine[0], date_preparation: '12/13/2026' }] }],
      ['back to the first version', TABLES],
    ];
    for (const [, t] of versions) pareil(t);
  });
});
