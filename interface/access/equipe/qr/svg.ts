// The QR Code of a text as an SVG image in a data address, ready for an <img>.
import { symboleQr } from './symbole';

const ZONE_CALME = 4;

export function svgQr(texte: string, taille = 220): string {
  const { taille: n, modules } = symboleQr(texte);
  const cote = n + 2 * ZONE_CALME;
  let chemin = '';
  for (let l = 0; l < n; l++) {
    for (let c = 0; c < n; c++) if (modules[l][c]) chemin += `M${c + ZONE_CALME} ${l + ZONE_CALME}h1v1h-1z`;
  }
  return (
    `<svg xmlns="http://www.w3.org/2000/svg" width="${taille}" height="${taille}" viewBox="0 0 ${cote} ${cote}" shape-rendering="crispEdges">` +
    `<rect x="0" y="0" width="${cote}" height="${cote}" fill="#FFFFFF"/>` +
    `<path d="${chemin}" fill="#111318"/>` +
    '</svg>'
  );
}

export function qrCodeSvg(texte: string, taille = 220): string {
  return `data:image/svg+xml;charset=utf-8,${encodeURIComponent(svgQr(texte, taille))}`;
}
