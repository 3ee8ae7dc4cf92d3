// The brand's own artwork, drawn here as vector images: the logo, the manager's signature and the round stamp.
// Screens show them as data addresses; PDF titles embed the same drawings, so both always match.

const BLEU = '#1D3F91';
const OR = '#E8A808';
const ENCRE_SIGNATURE = '#1B2A5C';

const rad = (degres: number) => (degres * Math.PI) / 180;
const f1 = (n: number) => n.toFixed(1);

/** A laurel branch rising from the bottom along an arc around (cx, cy); `sens` 1 for the right branch, -1 for the left. */
function branche(cx: number, cy: number, r: number, sens: 1 | -1): string {
  const point = (degres: number): [number, number] => [cx + sens * Math.cos(rad(degres)) * r, cy + Math.sin(rad(degres)) * r];
  const [x0, y0] = point(62);
  const [x1, y1] = point(-48);
  const morceaux = [
    `<path d="M${f1(x0)} ${f1(y0)}A${r} ${r} 0 0 ${sens === 1 ? 0 : 1} ${f1(x1)} ${f1(y1)}" fill="none" stroke="${OR}" stroke-width="2.4" stroke-linecap="round"/>`,
  ];
  for (let degres = 52; degres >= -44; degres -= 16) {
    const [x, y] = point(degres);
    // Direction in which the branch grows at this point, then one leaf on each side of the stem.
    const monte = sens === 1 ? degres - 90 : 270 - degres;
    for (const ecart of [-42, 42]) {
      const t = monte + ecart;
      const fx = x + Math.cos(rad(t)) * 6;
      const fy = y + Math.sin(rad(t)) * 6;
      morceaux.push(`<ellipse cx="${f1(fx)}" cy="${f1(fy)}" rx="7" ry="3" transform="rotate(${f1(t)} ${f1(fx)} ${f1(fy)})"/>`);
    }
  }
  return morceaux.join('');
}

export const SVG_LOGO_MARQUE = `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 240 120" width="240" height="120">
<g fill="${OR}">${branche(120, 60, 58, -1)}${branche(120, 60, 58, 1)}</g>
<circle cx="120" cy="60" r="50" fill="${BLEU}"/>
<circle cx="120" cy="60" r="43" fill="none" stroke="${OR}" stroke-width="2"/>
<path d="M88 76h64" stroke="${OR}" stroke-width="5" stroke-linecap="round"/>
<path d="M93 70a27 27 0 0 1 54 0z" fill="${OR}"/>
<circle cx="120" cy="38" r="4.5" fill="${OR}"/>
<path d="M104 62a15 15 0 0 1 10-11" stroke="#FFFFFF" stroke-width="3" fill="none" stroke-linecap="round"/>
<path d="M104 88l16 7 16-7" stroke="#FFFFFF" stroke-width="2.5" fill="none" stroke-linecap="round" stroke-linejoin="round"/>
</svg>`;

export const SVG_SIGNATURE_MARQUE = `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 240 150" width="240" height="150">
<path d="M14 104C26 64 40 30 52 34C64 38 48 92 40 110C56 76 78 52 88 60C98 68 80 100 92 102C104 104 112 66 124 66C134 66 126 98 138 98C152 98 158 56 172 50C186 44 182 92 196 90C208 88 214 66 228 58" fill="none" stroke="${ENCRE_SIGNATURE}" stroke-width="3.2" stroke-linecap="round" stroke-linejoin="round"/>
<path d="M30 124C82 112 150 116 222 106" fill="none" stroke="${ENCRE_SIGNATURE}" stroke-width="2.4" stroke-linecap="round"/>
<path d="M64 30l8 -6" stroke="${ENCRE_SIGNATURE}" stroke-width="2.4" stroke-linecap="round"/>
</svg>`;

/** Round stamp: double ring, stars and bars in the brand's blue, like an inked rubber stamp. */
export const SVG_CACHET_MARQUE = `<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" viewBox="0 0 200 200" width="200" height="200">
<g fill="none" stroke="${BLEU}" stroke-opacity="0.85">
<circle cx="100" cy="100" r="94" stroke-width="5"/>
<circle cx="100" cy="100" r="86" stroke-width="1.6"/>
<circle cx="100" cy="100" r="58" stroke-width="2.4"/>
<path d="M62 100h76M70 114h60M70 86h60" stroke-width="3" stroke-linecap="round"/>
<path id="korval-cachet-anneau" d="M100 100m-67 0a67 67 0 1 1 134 0a67 67 0 1 1 -134 0" stroke="none"/>
</g>
<text font-family="Roboto" font-size="12.5" font-weight="bold" fill="${BLEU}" fill-opacity="0.85" letter-spacing="1"><textPath href="#korval-cachet-anneau" xlink:href="#korval-cachet-anneau">KORVAL · TRAITEUR ÉVÉNEMENTIEL · BRAZZAVILLE ·</textPath></text>
<g fill="${BLEU}" fill-opacity="0.85">
<path d="M100 50l4 9 10 1-8 6 3 10-9-5-9 5 3-10-8-6 10-1z"/>
<path d="M100 124l4 9 10 1-8 6 3 10-9-5-9 5 3-10-8-6 10-1z"/>
</g>
</svg>`;

export const adresseSvg = (svg: string) => `data:image/svg+xml;charset=utf-8,${encodeURIComponent(svg)}`;

export const IMAGE_LOGO_MARQUE = adresseSvg(SVG_LOGO_MARQUE);
export const IMAGE_SIGNATURE_MARQUE = adresseSvg(SVG_SIGNATURE_MARQUE);
export const IMAGE_CACHET_MARQUE = adresseSvg(SVG_CACHET_MARQUE);
