import { describe, expect, it } from 'vitest';
import { decalerJours, echeancier } from './echeances';

const R = { acomptePourcent: 50, acompteJoursAvant: 30, soldeJoursAvant: 2, validiteJours: 30 };

describe('decalerJours', () => {
  it.each([
    ['01/03/2026', -1, '28/02/2026'],
    ['01/03/2024', -1, '29/02/2024'],
    ['02/01/2027', -2, '31/12/2026'],
    ['31/01/2026', 30, '02/03/2026'],
    ['29/03/2026', 1, '30/03/2026'], // summer time in Europe that night: still one calendar day
    ['12/12/2026', -30, '12/11/2026'],
    ['31/02/2026', 1, undefined],
    ['', 1, undefined],
  ])('%s %+d → %s', (date, n, attendu) => expect(decalerJours(date, n)).toBe(attendu));
});

describe('echeancier', () => {
  it.each([
    // total, event, quote date, settings, deposit, its date, balance, its date, validity
    [3000000, '12/12/2026', '01/10/2026', R, 1500000, '12/11/2026', 1500000, '10/12/2026', '31/10/2026'],
    // across a month end and a year end
    [1000000, '02/01/2027', '01/11/2026', { ...R, acompteJoursAvant: 3 }, 500000, '30/12/2026', 500000, '31/12/2026', '01/12/2026'],
    // a late booking pays the deposit at signature
    [1140000, '19/12/2026', '14/12/2026', R, 570000, '14/12/2026', 570000, '17/12/2026', '13/01/2027'],
    // balance asked earlier than the deposit: it waits for the deposit
    [900000, '19/12/2026', '14/12/2026', { ...R, soldeJoursAvant: 10 }, 450000, '14/12/2026', 450000, '14/12/2026', '13/01/2027'],
    // a quote dated after its event still never asks money after the event
    [100, '01/12/2026', '14/12/2026', R, 50, '01/12/2026', 50, '01/12/2026', '13/01/2027'],
    // odd amounts round the deposit to the franc and the balance takes the rest
    [1001, '12/12/2026', '01/10/2026', { ...R, acomptePourcent: 33.33 }, 334, '12/11/2026', 667, '10/12/2026', '31/10/2026'],
    [500, '12/12/2026', '01/10/2026', { ...R, acomptePourcent: 100 }, 500, '12/11/2026', 0, '10/12/2026', '31/10/2026'],
    [-20, '12/12/2026', '01/10/2026', R, 0, '12/11/2026', 0, '10/12/2026', '31/10/2026'],
  ])('%d on %s quoted %s', (total, evt, devis, r, acompte, dateAcompte, solde, dateSolde, validite) => {
    expect(echeancier(total, evt, devis, r)).toEqual({
      acompte: { montant: acompte, date: dateAcompte },
      solde: { montant: solde, date: dateSolde },
      validite,
    });
  });

  it('gives amounts without dates when the event date is unreadable', () => {
    expect(echeancier(1000, '2026-12-12', '01/10/2026', R)).toEqual({
      acompte: { montant: 500 },
      solde: { montant: 500 },
      validite: '31/10/2026',
    });
  });
});
