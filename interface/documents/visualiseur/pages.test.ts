import { describe, expect, it } from 'vitest';
import { cadreZoome, lignesDePage, nombrePages, pourcentage, zoomAjuste, zoomPas } from './pages';

describe('viewer pages', () => {
  it.each([
    [0, 'portrait', 1],
    [16, 'portrait', 1],
    [17, 'portrait', 2],
    [17, 'landscape', 2],
    [21, 'landscape', 3],
  ] as const)('%i rows in %s: %i page(s)', (n, o, pages) => expect(nombrePages(n, o)).toBe(pages));

  it('17 rows: 16 + 1 in portrait, 10 + 7 in landscape', () => {
    const lignes = Array.from({ length: 17 }, (_, i) => i);
    expect(lignesDePage(lignes, 1, 'portrait')).toEqual([16]);
    expect(lignesDePage(lignes, 1, 'landscape')).toHaveLength(7);
  });
});

describe('viewer zoom', () => {
  const base = { zoom: 1, scene: { largeur: 1000, hauteur: 700 }, hauteurPage: 1123 };
  it('fits to the width without ever enlarging, to the whole page, and keeps a manual zoom', () => {
    expect(zoomAjuste({ ...base, mode: 'width', largeurFeuille: 794 })).toBe(1);
    const paysage = zoomAjuste({ ...base, mode: 'width', largeurFeuille: 1123, hauteurPage: 794 });
    expect(pourcentage(paysage)).toBe('87 %');
    expect(zoomAjuste({ ...base, mode: 'page', largeurFeuille: 794 })).toBe(Math.round((680 / 1123) * 10000) / 10000);
    expect(zoomAjuste({ ...base, zoom: 1.36, mode: 'manual', largeurFeuille: 794 })).toBe(1.36);
    // A tiny stage still counts as 240 px; the zoom never goes under 20 %.
    expect(zoomAjuste({ ...base, mode: 'width', scene: { largeur: 50, hauteur: 50 }, largeurFeuille: 1123 })).toBe(0.2137);
    // Changes of 0.004 or less are ignored.
    expect(zoomAjuste({ ...base, zoom: 0.8713, mode: 'width', largeurFeuille: 1123, hauteurPage: 794 })).toBe(0.8713);
  });

  it('"+" and "−" step by 0.12 within 20 % and 200 %', () => {
    let z = 1;
    for (let i = 0; i < 20; i++) z = zoomPas(z, 1);
    expect(z).toBe(2);
    for (let i = 0; i < 20; i++) z = zoomPas(z, -1);
    expect(z).toBe(0.2);
    expect(zoomPas(1, 1)).toBe(1.12);
    expect(cadreZoome(1123, 794, 0.8727)).toEqual({ largeur: 981, hauteur: 693 });
  });
});
