import { describe, expect, it } from 'vitest';
import { choisirCompteDemarrage, RAISON_PIN, type CompteVue } from './comptes';

const proprio: CompteVue = { id: 'p', identifiant: 'Awa', role: 'proprietaire', actif: true };
const revoque: CompteVue = { id: 'r', identifiant: 'jean', role: 'operateur', actif: false };
const actif: CompteVue = { id: 'o', identifiant: 'marie', role: 'operateur', actif: true };

describe('choisirCompteDemarrage', () => {
  it.each<[string, CompteVue[], string | null, string | null, boolean]>([
    ['no account: set-up, nothing current', [], 'p', null, false],
    ['signed-in session kept unlocked', [proprio, actif], 'o', 'o', false],
    ['no session: first account, locked', [proprio, actif], null, 'p', true],
    ['session for a missing account: locked', [proprio], 'zzz', 'p', true],
    ['session for a revoked account: locked', [proprio, revoque], 'r', 'p', true],
  ])('%s', (_nom, comptes, uid, attenduId, verrouille) => {
    const c = choisirCompteDemarrage(comptes, uid);
    expect(c.compte?.id ?? null).toBe(attenduId);
    expect(c.verrouille).toBe(verrouille);
    expect(c.raison).toBe(verrouille ? RAISON_PIN : '');
  });
});
