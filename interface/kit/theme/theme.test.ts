import { describe, expect, it } from 'vitest';
import type { StockageCles } from '../stockage';
import { memoriserTheme, resoudreTheme, type Theme } from './theme';

function stockage(valeurs: Record<string, string>): StockageCles & { valeurs: Record<string, string> } {
  return {
    valeurs,
    getItem: (c) => valeurs[c] ?? null,
    setItem: (c, v) => {
      valeurs[c] = v;
    },
  };
}
const enPanne: StockageCles = {
  getItem: () => {
    throw new Error('SecurityError');
  },
  setItem: () => {
    throw new Error('QuotaExceededError');
  },
};

describe('resoudreTheme', () => {
  it.each<[string, StockageCles | null, string | null, Theme]>([
    ['nothing stored', stockage({}), 'u1', 'clair'],
    ['device key sombre', stockage({ 'korval-theme': 'sombre' }), null, 'sombre'],
    ['account key wins over device key', stockage({ 'korval-theme': 'sombre', 'korval-theme-u1': 'clair' }), 'u1', 'clair'],
    ['another account key is ignored', stockage({ 'korval-theme-u2': 'sombre' }), 'u1', 'clair'],
    ['invalid account value falls back to device', stockage({ 'korval-theme': 'sombre', 'korval-theme-u1': 'bleu' }), 'u1', 'sombre'],
    ['unexpected device value reads as clair', stockage({ 'korval-theme': 'noir' }), 'u1', 'clair'],
    ['storage throws', enPanne, 'u1', 'clair'],
    ['no storage at all', null, 'u1', 'clair'],
  ])('%s', (_nom, s, compte, attendu) => {
    expect(resoudreTheme(s, compte)).toBe(attendu);
  });
});

describe('memoriserTheme', () => {
  it('writes the device key and the account key', () => {
    const s = stockage({});
    memoriserTheme(s, 'sombre', 'u1');
    expect(s.valeurs).toEqual({ 'korval-theme': 'sombre', 'korval-theme-u1': 'sombre' });
    expect(resoudreTheme(s, 'u1')).toBe('sombre');
  });

  it('survives a storage that refuses writes', () => {
    expect(() => memoriserTheme(enPanne, 'sombre', 'u1')).not.toThrow();
  });
});
