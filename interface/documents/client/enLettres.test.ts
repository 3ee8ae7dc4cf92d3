import { describe, expect, it } from 'vitest';
import { monnaieEnLettres, nombreEnLettres, sommeEnLettres } from './enLettres';

describe('nombreEnLettres', () => {
  it.each([
    [0, 'zéro'],
    [1, 'un'],
    [17, 'dix-sept'],
    [21, 'vingt et un'],
    [71, 'soixante et onze'],
    [77, 'soixante-dix-sept'],
    [80, 'quatre-vingts'],
    [81, 'quatre-vingt-un'],
    [91, 'quatre-vingt-onze'],
    [100, 'cent'],
    [101, 'cent un'],
    [200, 'deux cents'],
    [280, 'deux cent quatre-vingts'],
    [1000, 'mille'],
    [1001, 'mille un'],
    [21000, 'vingt et un mille'],
    [80000, 'quatre-vingt mille'],
    [200000, 'deux cent mille'],
    [960000, 'neuf cent soixante mille'],
    [1000000, 'un million'],
    [1200000, 'un million deux cent mille'],
    [1800000, 'un million huit cent mille'],
    [3000000, 'trois millions'],
    [200000000, 'deux cents millions'],
    [80000000, 'quatre-vingts millions'],
    [2000000000, 'deux milliards'],
    [1140000, 'un million cent quarante mille'],
    [999999, 'neuf cent quatre-vingt-dix-neuf mille neuf cent quatre-vingt-dix-neuf'],
    [1500.5, 'mille cinq cent un'],
  ])('%d → %s', (n, attendu) => expect(nombreEnLettres(n)).toBe(attendu));

  it('refuses what it cannot write rather than writing a wrong sum', () => {
    expect(() => nombreEnLettres(1e12)).toThrow(RangeError);
  });
});

describe('sommeEnLettres', () => {
  it.each([
    ['FCFA', 'francs CFA'],
    ['CDF', 'francs congolais'],
    ['', 'francs CFA'],
    ['EUR', 'EUR'],
  ])('names the currency of %s', (devise, mot) => expect(monnaieEnLettres(devise)).toBe(mot));

  it('writes the figure and the currency', () => {
    expect(sommeEnLettres(1200000, 'FCFA')).toBe('un million deux cent mille francs CFA');
    // A round number of millions is a noun: "de" before the currency, as with "un million de".
    expect(sommeEnLettres(1000000, 'FCFA')).toBe('un million de francs CFA');
    expect(sommeEnLettres(2000000000, 'CDF')).toBe('deux milliards de francs congolais');
  });
});
