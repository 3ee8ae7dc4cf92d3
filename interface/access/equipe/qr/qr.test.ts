// The symbol's fixed parts read back from the matrix, and every produced symbol decoded by a real reader
// (zbarimg on a PNG that rsvg-convert renders from our SVG).
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, describe, expect, it } from 'vitest';
import { codewordsCorrection } from './reedSolomon';
import { FORMAT_L_MASQUE_0, INFORMATION_VERSION, codewordsDonnees, symboleQr } from './symbole';
import { qrCodeSvg, svgQr } from './svg';

/** A join link padded with digits to exactly n bytes. */
function texteDe(n: number): string {
  const base = 'http://192.168.1.20:47820/rejoindre-equipe?invite=';
  return n <= base.length ? base.slice(0, n) : base + '0123456789'.repeat(20).slice(0, n - base.length);
}

describe('symbole QR', () => {
  it.each([
    [1, 1, 21],
    [17, 1, 21],
    [53, 3, 29],
    [54, 4, 33],
    [106, 5, 37],
    [134, 6, 41],
    [154, 7, 45],
    [192, 8, 49],
    [500, 8, 49],
  ])('%i octets : version %i, %i × %i modules', (octets, version, taille) => {
    const s = symboleQr(texteDe(octets));
    expect([s.version, s.taille, s.modules.length, s.modules[0].length]).toEqual([version, taille, taille, taille]);
  });

  it('place les trois repères, les lignes de synchronisation et le module sombre', () => {
    const { taille: n, modules: m } = symboleQr(texteDe(53));
    const repere = ['1111111', '1000001', '1011101', '1011101', '1011101', '1000001', '1111111'];
    const lire = (l: number, c: number) =>
      Array.from({ length: 7 }, (_, i) =>
        m[l + i]
          .slice(c, c + 7)
          .map((x) => (x ? '1' : '0'))
          .join(''),
      );
    expect(lire(0, 0)).toEqual(repere);
    expect(lire(0, n - 7)).toEqual(repere);
    expect(lire(n - 7, 0)).toEqual(repere);
    // Separators are light; timing alternates between the finders on row 6 and column 6.
    for (let i = 0; i < 8; i++) expect([m[7][i], m[i][7], m[7][n - 1 - i], m[n - 8][i]]).toEqual([false, false, false, false]);
    for (let i = 8; i < n - 8; i++) expect([m[6][i], m[i][6]]).toEqual([i % 2 === 0, i % 2 === 0]);
    expect(m[n - 8][8]).toBe(true);
    // Version 3's one alignment pattern, centred on (22, 22).
    expect(m[20].slice(20, 25)).toEqual([true, true, true, true, true]);
    expect(m[21].slice(20, 25)).toEqual([true, false, false, false, true]);
    expect(m[22].slice(20, 25)).toEqual([true, false, true, false, true]);
  });

  it('écrit la valeur de format fixe dans ses deux copies', () => {
    const { taille: n, modules: m } = symboleQr('x');
    const premiere = [0, 1, 2, 3, 4, 5, 7, 8].map((l) => m[l][8]).concat([7, 5, 4, 3, 2, 1, 0].map((c) => m[8][c]));
    const seconde = Array.from({ length: 8 }, (_, i) => m[8][n - 1 - i]).concat(Array.from({ length: 7 }, (_, i) => m[n - 7 + i][8]));
    const attendu = Array.from({ length: 15 }, (_, i) => ((FORMAT_L_MASQUE_0 >> i) & 1) === 1);
    expect(premiere).toEqual(attendu);
    expect(seconde).toEqual(attendu);
  });

  it.each([
    [154, 7],
    [192, 8],
  ])("porte l'information de version %#", (octets, version) => {
    const { taille: n, modules: m } = symboleQr(texteDe(octets));
    const attendu = Array.from({ length: 18 }, (_, i) => ((INFORMATION_VERSION[version] >> i) & 1) === 1);
    const hautDroite = Array.from({ length: 18 }, (_, i) => m[Math.floor(i / 3)][n - 11 + (i % 3)]);
    const basGauche = Array.from({ length: 18 }, (_, i) => m[n - 11 + (i % 3)][Math.floor(i / 3)]);
    expect(hautDroite).toEqual(attendu);
    expect(basGauche).toEqual(attendu);
    expect(symboleQr(texteDe(134)).modules[0][41 - 11]).toBe(false); // no version area below version 7
  });

  it('remplit la capacité avec les octets de bourrage 236 et 17', () => {
    const cw = codewordsDonnees(new TextEncoder().encode('AB'), 1);
    // 0100 | 00000010 | 01000001 | 01000010 | 0000 → 0x40 0x24 0x14 0x20, then the pads.
    expect(Array.from(cw)).toEqual([0x40, 0x24, 0x14, 0x20, 236, 17, 236, 17, 236, 17, 236, 17, 236, 17, 236, 17, 236, 17, 236]);
  });

  it('calcule la correction Reed–Solomon connue', () => {
    // The worked example of the standard's annex: "01234567" in version 1-M, 10 correction codewords.
    const donnees = [32, 91, 11, 120, 209, 114, 220, 77, 67, 64, 236, 17, 236, 17, 236, 17];
    expect(Array.from(codewordsCorrection(donnees, 10))).toEqual([196, 35, 39, 119, 235, 215, 231, 226, 93, 23]);
  });
});

describe('qrCodeSvg', () => {
  it('dessine une image SVG dans une adresse data, zone calme comprise', () => {
    const adresse = qrCodeSvg('http://x/rejoindre-equipe?invite=004217', 200); // 39 bytes: version 3, 29 modules
    expect(adresse.startsWith('data:image/svg+xml;charset=utf-8,')).toBe(true);
    const svg = decodeURIComponent(adresse.slice('data:image/svg+xml;charset=utf-8,'.length));
    expect(svg).toContain('width="200" height="200" viewBox="0 0 37 37"');
    expect(svg).toContain('fill="#FFFFFF"');
    expect(svg.match(/<path /g)).toHaveLength(1);
    expect(svg).toContain('fill="#111318"');
    expect(svg).toContain('M4 4h1v1h-1z'); // the upper-left finder's corner, just inside the quiet zone
    expect(svgQr('a')).toContain('width="220"');
  });
});

describe('décodage par un lecteur réel', () => {
  const dossier = mkdtempSync(join(tmpdir(), 'korval-qr-'));
  afterAll(() => rmSync(dossier, { recursive: true, force: true }));

  function decoder(texte: string, nom: string): string {
    const svg = join(dossier, `${nom}.svg`);
    const png = join(dossier, `${nom}.png`);
    writeFileSync(svg, svgQr(texte, 400));
    execFileSync('rsvg-convert', ['-w', '400', '-h', '400', '-o', png, svg]);
    return execFileSync('zbarimg', ['--quiet', '--raw', '-Sqrcode.enable', png], {
      encoding: 'utf8',
      stdio: ['ignore', 'pipe', 'ignore'],
    }).replace(/\n$/, '');
  }

  it.each([1, 17, 53, 54, 106, 134, 154, 192])('%i octets', (n) => {
    const texte = texteDe(n);
    expect(new TextEncoder().encode(texte).length).toBe(n);
    expect(decoder(texte, `t${n}`)).toBe(texte);
  });

  it('un texte accentué en UTF-8', () => {
    expect(decoder('Équipe Saveurs du Fleuve — invitation 004217', 'utf8')).toBe('Équipe Saveurs du Fleuve — invitation 004217');
  });

  it('un texte trop long est coupé à ses 192 premiers octets', () => {
    expect(decoder(texteDe(192) + 'ZZZZ', 'long')).toBe(texteDe(192));
  });
});
