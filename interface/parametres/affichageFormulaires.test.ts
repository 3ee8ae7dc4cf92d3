import { describe, expect, it } from 'vitest';
import { appliquerAffichage, lireAffichage, type Stockage } from './affichageFormulaires';

function memoire(init: Record<string, string> = {}): Stockage & { donnees: Record<string, string> } {
  const donnees = { ...init };
  return { donnees, getItem: (c) => donnees[c] ?? null, setItem: (c, v) => void (donnees[c] = v) };
}

const P = (h: unknown, e: unknown) => JSON.stringify({ hauteurChampPx: h, espacementLibellePx: e });

describe('préférences d’affichage des formulaires', () => {
  it.each([
    ['rien de stocké, bureau', {}, false, undefined, [44, 8]],
    ['rien de stocké, téléphone', {}, true, undefined, [40, 2]],
    ['bornes', { 'korval-form-affichage': P(99, 0) }, false, undefined, [56, 2]],
    ['non numérique', { 'korval-form-affichage': P('grand', 10) }, false, undefined, [44, 10]],
    ['JSON illisible', { 'korval-form-affichage': '{oops' }, false, undefined, [44, 8]],
    ['clé du compte prioritaire', { 'korval-form-affichage': P(50, 4), 'korval-form-affichage-u1': P(52, 6) }, false, 'u1', [52, 6]],
    ['repli sur la clé de disposition', { 'korval-form-affichage': P(50, 4) }, false, 'u2', [50, 4]],
    ['44/8 sur téléphone devient 40/2', { 'korval-form-affichage-android': P(44, 8) }, true, undefined, [40, 2]],
  ])('%s', (_cas, init, telephone, compte, [h, e]) => {
    const p = lireAffichage(memoire(init as Record<string, string>), telephone as boolean, compte as string | undefined);
    expect([p.hauteurChampPx, p.espacementLibellePx]).toEqual([h, e]);
  });

  it('le remplacement 44/8 → 40/2 est réécrit dans les deux clés', () => {
    const s = memoire({ 'korval-form-affichage-android-u1': P(44, 8) });
    lireAffichage(s, true, 'u1');
    expect(JSON.parse(s.donnees['korval-form-affichage-android']).hauteurChampPx).toBe(40);
    expect(JSON.parse(s.donnees['korval-form-affichage-android-u1']).espacementLibellePx).toBe(2);
  });

  it('appliquer borne, pose les variables et garde chaque compte à sa valeur', () => {
    const s = memoire();
    const vars: Record<string, string> = {};
    const racine = { style: { setProperty: (n: string, v: string) => void (vars[n] = v) } };
    appliquerAffichage({ hauteurChampPx: 56, espacementLibellePx: 1 }, true, 'a', s, racine);
    expect(vars).toEqual({ '--korval-field-height': '56px', '--korval-label-gap': '2px' });
    appliquerAffichage({ hauteurChampPx: 48, espacementLibellePx: 5 }, true, 'b', s, racine);
    expect(lireAffichage(s, true, 'a').hauteurChampPx).toBe(56);
    expect(lireAffichage(s, true, 'b').hauteurChampPx).toBe(48);
  });

  it('un stockage qui refuse ne fait rien échouer', () => {
    const hostile: Stockage = {
      getItem: () => {
        throw new Error('x');
      },
      setItem: () => {
        throw new Error('x');
      },
    };
    expect(lireAffichage(hostile, false).hauteurChampPx).toBe(44);
    expect(appliquerAffichage({ hauteurChampPx: 45, espacementLibellePx: 9 }, false, 'u', hostile, null).hauteurChampPx).toBe(45);
  });
});
