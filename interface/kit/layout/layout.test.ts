import { describe, expect, it } from 'vitest';
import { choisirDisposition, clavierOuvert, type Disposition, type EtatClavier, type MesuresEcran } from './disposition';
import { ajusterTitre, STYLE_TITRE_INITIAL, type StyleTitre } from './titre';

describe('choisirDisposition', () => {
  it.each<[MesuresEcran, Disposition]>([
    [{ largeur: 360, hauteur: 560, pointeurGrossier: false }, 'telephone'],
    [{ largeur: 639, hauteur: 900, pointeurGrossier: false }, 'telephone'],
    [{ largeur: 640, hauteur: 900, pointeurGrossier: false }, 'tablette'],
    [{ largeur: 900, hauteur: 400, pointeurGrossier: true }, 'telephone'],
    [{ largeur: 920, hauteur: 500, pointeurGrossier: true }, 'telephone'],
    [{ largeur: 921, hauteur: 400, pointeurGrossier: true }, 'tablette'],
    [{ largeur: 900, hauteur: 501, pointeurGrossier: true }, 'tablette'],
    [{ largeur: 900, hauteur: 400, pointeurGrossier: false }, 'tablette'],
    [{ largeur: 1023, hauteur: 800, pointeurGrossier: false }, 'tablette'],
    [{ largeur: 1024, hauteur: 800, pointeurGrossier: false }, 'bureau'],
  ])('%j → %s', (m, attendu) => {
    expect(choisirDisposition(m)).toBe(attendu);
  });
});

describe('clavierOuvert', () => {
  const base: EtatClavier = { largeur: 400, hauteurVisuelle: 800, hauteurInterieure: 800, focus: null };
  it.each<[Partial<EtatClavier>, boolean]>([
    [{}, false],
    [{ hauteurVisuelle: 620 }, true],
    [{ hauteurVisuelle: 624 }, false],
    [{ focus: { tag: 'INPUT', type: 'text' } }, true],
    [{ focus: { tag: 'TEXTAREA', type: '' } }, true],
    [{ focus: { tag: 'SELECT', type: 'select-one' } }, true],
    [{ focus: { tag: 'INPUT', type: 'checkbox' } }, false],
    [{ focus: { tag: 'INPUT', type: 'range' } }, false],
    [{ focus: { tag: 'INPUT', type: 'file' } }, false],
    [{ focus: { tag: 'BUTTON', type: 'submit' } }, false],
    [{ largeur: 640, hauteurVisuelle: 300, focus: { tag: 'INPUT', type: 'text' } }, false],
  ])('%j → %s', (e, attendu) => {
    expect(clavierOuvert({ ...base, ...e })).toBe(attendu);
  });
});

describe('ajusterTitre', () => {
  /** A title whose width scales with size and spacing, in a box of `boite` pixels. */
  const titre = (caracteres: number, boite: number) => (s: StyleTitre) => caracteres * s.taillePx * (0.55 + s.espacementEm) - boite;

  it('keeps the initial style when the title fits or the box is too narrow to measure', () => {
    expect(ajusterTitre(300, titre(18, 300))).toEqual(STYLE_TITRE_INITIAL);
    expect(ajusterTitre(39, () => 1000)).toEqual(STYLE_TITRE_INITIAL);
  });

  it('shrinks the font first, down to 11.2 px, before touching the spacing', () => {
    const s = ajusterTitre(150, titre(18, 150));
    expect(s.espacementEm).toBe(0);
    expect(s.taillePx).toBeGreaterThanOrEqual(11.2);
    expect(titre(18, 150)(s)).toBeLessThanOrEqual(0.5);
  });

  it('then tightens the letters to -0.04 em, then shrinks to 10 px and stops', () => {
    const s = ajusterTitre(100, titre(18, 100));
    expect(s.espacementEm).toBe(-0.04);
    expect(s.taillePx).toBeLessThan(11.2);
    expect(ajusterTitre(50, () => 100)).toEqual({ taillePx: 10, espacementEm: -0.04 });
  });

  it('stops at the floors, well inside the 60-try cap', () => {
    let appels = 0;
    ajusterTitre(200, () => {
      appels++;
      return 100;
    });
    // 14 size steps + 8 spacing steps + 4 size steps = 26 changes before the floor: under the cap.
    expect(appels).toBe(27);
  });
});
