import { describe, expect, it } from 'vitest';
import type { Valeurs } from '../../data/modele/types';
import { chiffrer } from './prestations';
import { REGLAGES_CLIENT_DEFAUT as R, reglagesClient } from './reglages';
import { reglementsRecus, resteApres, totalRegle, totauxParMode } from './reglements';

const ENTREE = 'Entrée \u2014 Acompte / Solde client';
const EVE: Valeurs = {
  numero_evenement: 'EVE-1',
  type_evenement: 'Mariage',
  formule_buffet: 'Buffet Prestige Complet',
  quantite: 200,
  prix_unitaire: 15000,
  statut: 'Confirmé',
};
const CUISINE: Valeurs[] = [
  { numero_evenement: 'EVE-1', designation: 'Poulet braisé', quantite: 200, montant_total: 960000, statut: 'Planifié' },
  { numero_evenement: 'EVE-1', designation: 'Dessert annulé', quantite: 200, statut: 'Annulée' },
  { numero_evenement: 'EVE-2', designation: 'Autre événement', quantite: 5, statut: 'Planifié' },
];
const MISSIONS: Valeurs[] = [{ numero_evenement: 'EVE-1', type_mission: 'Service en salle complet', quantite: 10, statut: 'Planifiée' }];

describe('chiffrer', () => {
  it('prices the formula and lists linked dishes and missions as included, never with their costs', () => {
    expect(chiffrer(EVE, CUISINE, MISSIONS, R)).toEqual({
      lignes: [
        { designation: 'Mariage — Buffet Prestige Complet', quantite: '200 convives', prixUnitaire: 15000, montant: 3000000 },
        { designation: 'Poulet braisé', quantite: '200 portions' },
        { designation: 'Service en salle complet', quantite: '10 agents' },
      ],
      totalHT: 3000000,
      total: 3000000,
    });
  });

  it.each([
    ['kitchen hidden', { afficherCuisine: false }, ['Mariage — Buffet Prestige Complet', 'Service en salle complet']],
    ['missions hidden', { afficherMissions: false }, ['Mariage — Buffet Prestige Complet', 'Poulet braisé']],
    ['both hidden', { afficherCuisine: false, afficherMissions: false }, ['Mariage — Buffet Prestige Complet']],
  ])('follows the owner’s choice: %s', (_, choix, designations) => {
    expect(chiffrer(EVE, CUISINE, MISSIONS, { ...R, ...choix }).lignes.map((l) => l.designation)).toEqual(designations);
  });

  it.each([
    // rate, total before tax, tax, total
    [0, 3000000, undefined, 3000000],
    [18, 3000000, 540000, 3540000],
    [18.9, 3000000, 567000, 3567000],
  ])('adds a tax line only when a rate is set (%d %%)', (taux, ht, taxe, total) => {
    const c = chiffrer(EVE, [], [], { ...R, tauxTaxe: taux });
    expect([c.totalHT, c.taxe?.montant, c.total]).toEqual([ht, taxe, total]);
  });

  it('floors a negative or unreadable quote at 0 and names a bare event', () => {
    const c = chiffrer({ numero_evenement: 'EVE-9', quantite: 'abc', prix_unitaire: -5 }, [], [], R);
    expect(c.lignes[0]).toMatchObject({ designation: 'Prestation traiteur', montant: 0 });
    expect(c.total).toBe(0);
  });
});

describe('reglementsRecus and totauxParMode', () => {
  const mvt = (reference: string, date: string, mode: string, montant: unknown, autres: Valeurs = {}): Valeurs => ({
    reference_mvt: reference,
    date_mvt: date,
    mode_paiement: mode,
    montant_mvt: montant,
    numero_evenement: 'EVE-1',
    type_mouvement: ENTREE,
    statut: 'Validé',
    ...autres,
  });
  const MVTS = [
    mvt('CAI-3', '02/12/2026', 'Espèces', 200000),
    mvt('CAI-1', '26/11/2026', 'MTN Mobile Money', 1000000),
    mvt('CAI-2', '26/11/2026', 'Airtel Money', '300000'),
    mvt('CAI-4', '03/12/2026', 'Espèces', 100000),
    mvt('CAI-X', '27/11/2026', 'Espèces', 999, { statut: 'Annulée' }),
    mvt('CAI-P', '27/11/2026', 'Espèces', 888, { statut: 'En attente' }),
    mvt('CAI-S', '27/11/2026', 'Espèces', 777, { type_mouvement: 'Sortie \u2014 Location matériel' }),
    mvt('CAI-O', '27/11/2026', 'Espèces', 666, { numero_evenement: 'EVE-2' }),
    mvt('CAI-F', '27/11/2026', 'Espèces', 555, { est_formation: true }),
  ];

  it('keeps validated entries of the event, oldest first, and sums them by mode', () => {
    const r = reglementsRecus(EVE, MVTS);
    expect(r.map((x) => x.reference)).toEqual(['CAI-1', 'CAI-2', 'CAI-3', 'CAI-4']);
    expect(totauxParMode(r)).toEqual([
      { mode: 'MTN Mobile Money', montant: 1000000 },
      { mode: 'Airtel Money', montant: 300000 },
      { mode: 'Espèces', montant: 300000 },
    ]);
    expect(totalRegle(r)).toBe(1600000);
  });

  it.each([
    ['CAI-1', 1000000, 2000000],
    ['CAI-3', 200000, 1500000],
    ['CAI-4', 100000, 1400000],
    ['CAI-P', 888, 1399112], // not received yet: counted on top of every received payment
  ])('what the event still owes after %s', (ref, montant, reste) => {
    expect(resteApres(3000000, reglementsRecus(EVE, MVTS), ref, montant)).toBe(reste);
  });

  it('never owes less than nothing', () => {
    expect(resteApres(100, reglementsRecus(EVE, MVTS), 'CAI-4', 100000)).toBe(0);
  });
});

describe('reglagesClient', () => {
  it('keeps readable stored values and falls back elsewhere', () => {
    const r = reglagesClient({
      acomptePourcent: '60',
      acompteJoursAvant: -3,
      validiteJours: 'x',
      tauxTaxe: 118,
      libelleTaxe: ' ',
      afficherCuisine: false,
    });
    expect(r).toMatchObject({
      acomptePourcent: 60,
      acompteJoursAvant: 0,
      validiteJours: 30,
      tauxTaxe: 100,
      libelleTaxe: 'TVA',
      afficherCuisine: false,
    });
    expect(reglagesClient(null)).toEqual(R);
  });
});
