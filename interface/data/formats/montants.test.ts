import { describe, expect, it } from 'vitest';
import { afficherChampNumerique, afficherMontant, saisirChampNumerique } from './montants';
import { numeroReference } from './references';

describe('currency display', () => {
  it.each([
    [3000000, '3 000 000 FCFA'],
    [-2500, '-2 500 FCFA'],
    [999.5, '1 000 FCFA'],
    ['', '0 FCFA'],
    [undefined, '0 FCFA'],
    [null, '0 FCFA'],
    ['abc', '0 FCFA'],
    [NaN, '0 FCFA'],
    [Infinity, '0 FCFA'],
    [0.5, '1 FCFA'],
    [-0.5, '0 FCFA'],
    [-1.5, '-1 FCFA'],
    [-2.6, '-3 FCFA'],
    ['1840000', '1 840 000 FCFA'],
    [999, '999 FCFA'],
    [1000, '1 000 FCFA'],
    [1e21, '1 000 000 000 000 000 000 000 FCFA'],
  ])('%j → %j', (valeur, attendu) => expect(afficherMontant(valeur)).toBe(attendu));

  it('uses the given label and the default when none is given', () => {
    expect(afficherMontant(1234, 'CDF')).toBe('1 234 CDF');
    expect(afficherMontant(1234, '')).toBe('1 234 FCFA');
  });
});

describe('numeric box display', () => {
  it.each([
    ['', 'montant', ''],
    [null, 'montant', ''],
    [undefined, 'entier', ''],
    [1234567, 'montant', '1 234 567'],
    [1234.99, 'entier', '1 234'],
    [-0.5, 'montant', '-0'],
    [-1234, 'entier', '-1 234'],
    ['12\u00a0345', 'entier', '12 345'],
    ['1\u202f000,9', 'montant', '1 000'],
    ['abc', 'montant', 'abc'],
    [1234.56789, 'decimal', '1 234,5679'],
    ['1 234,5', 'decimal', '1 234,5'],
    [-0.25, 'decimal', '-0,25'],
    [12, 'decimal', '12'],
  ])('%j as %s → %j', (valeur, type, attendu) => expect(afficherChampNumerique(valeur, type)).toBe(attendu));

  it.each([
    [1234567, '1234567'],
    [1e24, '999999999999999983222784'],
    [1e-7, '0.0000001'],
    ['1 200', '1 200'],
  ])('shows %j unformatted while focused, never in exponent notation: %j', (valeur, attendu) => {
    expect(afficherChampNumerique(valeur, 'montant', true)).toBe(attendu);
  });
});

describe('numeric box entry', () => {
  it.each([
    ['-', false, ''],
    ['', false, ''],
    ['.', true, ''],
    ['-.', true, ''],
    ['1 234', false, 1234],
    ['1\u202f234\u00a0567', false, 1234567],
    ['12,5', false, 125],
    ['12,5', true, 12.5],
    ['12.5', false, 125],
    ['-45', false, -45],
    ['12a3', false, 123],
    ['abc', false, ''],
    ['1-2', false, ''],
    ['1,2,3', true, 1.23],
    ['1.2.3', true, ''],
    ['0', false, 0],
    ['9007199254740991', false, 9007199254740991],
    ['-9 007 199 254 740 991', false, -9007199254740991],
  ])('%j (decimal %s) → %j', (texte, decimal, attendu) =>
    expect(saisirChampNumerique(texte, decimal)).toEqual({ ok: true, valeur: attendu }),
  );

  // Past 2^53 - 1 a double no longer holds every whole number: the next digit would silently change the amount.
  it.each([
    ['9007199254740992', false],
    ['12345678901234567', false],
    ['-99999999999999999', false],
    ['1'.repeat(400), false],
    ['99999999999999999.5', true],
  ])('refuses %j (decimal %s) with a message', (texte, decimal) => {
    expect(saisirChampNumerique(texte, decimal)).toEqual({ ok: false, message: 'Nombre trop grand : 9 007 199 254 740 991 au maximum.' });
  });
});

describe('reference numbers', () => {
  it('joins prefix, local year and the last four digits of the millisecond clock', () => {
    const d = new Date(2026, 5, 1, 10, 0, 0, 0);
    const quatre = String(d.getTime()).slice(-4);
    expect(numeroReference('EVE', d)).toBe(`EVE-2026-${quatre}`);
    expect(numeroReference('CAI')).toMatch(/^CAI-\d{4}-\d{4}$/);
  });

  it('repeats after ten seconds', () => {
    const d = new Date(2026, 5, 1, 10, 0, 0, 123);
    expect(numeroReference('ART', d)).toBe(numeroReference('ART', new Date(d.getTime() + 10_000)));
  });
});
