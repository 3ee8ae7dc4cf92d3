// The brand's own artwork, drawn here as vector images: the logo, the manager's signature and the round stamp.
// Screens show them as data addresses; PDF titles embed the same drawings, so both always match.

const BLEU = '#1D3F91';
const OR = '#E8A808';
const ENCRE_SIGNATURE = '#1B2A5C';

export const SVG_LOGO_MARQUE = `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 240 120" width="240" height="120">
<circle cx="60" cy="60" r="52" fill="${BLEU}"/>
<circle cx="60" cy="60" r="45" fill="none" stroke="${OR}" stroke-width="2"/>
<path d="M28 76h64" stroke="${OR}" stroke-width="5" stroke-linecap="round"/>
<path d="M33 70a27 27 0 0 1 54 0z" fill="${OR}"/>
<circle cx="60" cy="38" r="4.5" fill="${OR}"/>
<path d="M44 62a15 15 0 0 1 10-11" stroke="#FFFFFF" stroke-width="3" fill="none" stroke-linecap="round"/>
<path d="M43 88l17 8 17-8" stroke="#FFFFFF" stroke-width="2.5" fill="none" stroke-linecap="round" stroke-linejoin="round"/>
<path d="M128 34v44M128 58l24-24M137 50l17 28" stroke="${BLEU}" stroke-width="9" fill="none" stroke-linecap="round" stroke-linejoin="round"/>
<path d="M164 56h64" stroke="${BLEU}" stroke-width="9" stroke-linecap="round"/>
<path d="M164 70h48" stroke="${OR}" stroke-width="6" stroke-linecap="round"/>
<path d="M124 94h104" stroke="${OR}" stroke-width="3" stroke-linecap="round"/>
<path d="M164 42h30" stroke="${BLEU}" stroke-width="5" stroke-linecap="round"/>
</svg>`;

export const SVG_SIGNATURE_MARQUE = `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 240 150" width="240" height="150">
<path d="M14 104C26 64 40 30 52 34C64 38 48 92 40 110C56 76 78 52 88 60C98 68 80 100 92 102C104 104 112 66 124 66C134 66 126 98 138 98C152 98 158 56 172 50C186 44 182 92 196 90C208 88 214 66 228 58" fill="none" stroke="${ENCRE_SIGNATURE}" stroke-width="3.2" stroke-linecap="round" stroke-linejoin="round"/>
<path d="M30 124C82 112 150 116 222 106" fill="none" stroke="${ENCRE_SIGNATURE}" stroke-width="2.4" stroke-linecap="round"/>
<path d="M64 30l8 -6" stroke="${ENCRE_SIGNATURE}" stroke-width="2.4" stroke-linecap="round"/>
</svg>`;

/** Round stamp: double ring, stars and bars in the brand's blue, like an inked rubber stamp. */
export const SVG_CACHET_MARQUE = `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 200 200" width="200" height="200">
<g fill="none" stroke="${BLEU}" stroke-opacity="0.85">
<circle cx="100" cy="100" r="94" stroke-width="5"/>
<circle cx="100" cy="100" r="86" stroke-width="1.6"/>
<circle cx="100" cy="100" r="58" stroke-width="2.4"/>
<path d="M62 100h76M70 114h60M70 86h60" stroke-width="3" stroke-linecap="round"/>
</g>
<g fill="${BLEU}" fill-opacity="0.85">
<path d="M100 50l4 9 10 1-8 6 3 10-9-5-9 5 3-10-8-6 10-1z"/>
<path d="M100 124l4 9 10 1-8 6 3 10-9-5-9 5 3-10-8-6 10-1z"/>
${Array.from({ length: 24 }, (_, i) => {
  const a = (i * Math.PI * 2) / 24;
  const x = 100 + Math.cos(a) * 72;
  const y = 100 + Math.sin(a) * 72;
  return `<circle cx="${x.toFixed(1)}" cy="${y.toFixed(1)}" r="${i % 6 === 0 ? 4 : 2.2}"/>`;
}).join('')}
</g>
</svg>`;

export const adresseSvg = (svg: string) => `data:image/svg+xml;charset=utf-8,${encodeURIComponent(svg)}`;

export const IMAGE_LOGO_MARQUE = adresseSvg(SVG_LOGO_MARQUE);
export const IMAGE_SIGNATURE_MARQUE = adresseSvg(SVG_SIGNATURE_MARQUE);
export const IMAGE_CACHET_MARQUE = adresseSvg(SVG_CACHET_MARQUE);
