import { describe, expect, it } from 'vitest';
import { inactiviteDepassee, retourTropTardif, texteFin, LIMITE_PRINCIPAL_MS as L } from './veille';

describe('verrouillage automatique', () => {
  it.each([
    [L - 1, false],
    [L, true],
    [L + 15_000, true],
  ])('inactivité de %i ms → %s', (ecart, verrou) => {
    expect(inactiviteDepassee(1_000_000 + ecart, 1_000_000, L)).toBe(verrou);
  });

  it.each([
    [null, 20 * 60_000, false],
    [0, 16 * 60_000, true],
    [0, 10 * 60_000, false],
  ])('arrière-plan depuis %j, retour à %i → %s', (depuis, maintenant, verrou) => {
    expect(retourTropTardif(maintenant, depuis, L)).toBe(verrou);
  });

  it('textes selon l’appareil', () => {
    expect(texteFin('inactivite', false)).toBe("Verrouillage automatique après 15 minutes d'inactivité.");
    expect(texteFin('arriere-plan', false)).toBe('Verrouillage automatique après 15 minutes en arrière-plan.');
    expect(texteFin('inactivite', true)).toBe("Session Wi-Fi expirée après 5 minutes d'inactivité.");
    expect(texteFin('arriere-plan', true)).toBe("Session Wi-Fi fermée après 5 minutes d'inactivité.");
  });
});
