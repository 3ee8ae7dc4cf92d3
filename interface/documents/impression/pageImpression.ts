// The print page of a document: a complete French HTML page built from the same description as the PDF, printed by
// the browser engine through an invisible frame. Every text and every attribute is escaped; pictures are accepted as
// data addresses only.
import {
  COULEURS,
  FORMAT_DOCUMENT,
  GEOMETRIE,
  estImageEmbarquable,
  fonctionSignataire,
  imagesAAfficher,
  ligneFaitA,
  lignesMentions,
  nomSignataire,
  orientationDe,
  paddingEcran,
  type AlignementCellule,
  type AlignementH,
  type DescriptionDocument,
  type EncadreDocument,
} from '../modele';

const ECHAPPEMENTS: Record<string, string> = { '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&#39;' };
export const echapper = (t: unknown) => String(t ?? '').replace(/[&<>"']/g, (c) => ECHAPPEMENTS[c]);

// Alignments come from stored settings: only the known values reach the style, anything else falls back.
const HORIZONTAL: Record<string, string> = { left: 'left', center: 'center', right: 'right' };
const VERTICAL: Record<string, string> = { top: 'top', middle: 'middle', bottom: 'bottom' };
const choisir = (table: Record<string, string>, valeur: unknown, defaut: string) =>
  typeof valeur === 'string' && Object.hasOwn(table, valeur) ? table[valeur] : defaut;

/** The style attribute of a cell, escaped as every attribute of the page is. */
export function styleCellule(h: AlignementH, a: AlignementCellule | undefined, d: DescriptionDocument): string {
  const style = `text-align:${choisir(HORIZONTAL, h, 'left')};vertical-align:${choisir(VERTICAL, a?.v, 'middle')};padding:${paddingEcran(a?.pad ?? d.densiteTableau)}`;
  return echapper(style);
}

const image = (url: string | undefined, classe: string, alt: string) =>
  estImageEmbarquable(url) ? `<img class="${echapper(classe)}" src="${echapper(url)}" alt="${echapper(alt)}">` : '';

function tableau(d: DescriptionDocument): string {
  if (d.entetes.length === 0) return '';
  const h = (c: number, a?: AlignementCellule): AlignementH => a?.h ?? d.alignements?.[c] ?? 'left';
  const tetes = d.entetes
    .map((t, c) => `<th style="${styleCellule(h(c, d.alignementsEntetes?.[c]), d.alignementsEntetes?.[c], d)}">${echapper(t)}</th>`)
    .join('');
  const lignes = d.lignes.map(
    (l, r) =>
      `<tr>${d.entetes
        .map((_, c) => {
          const a = d.alignementsCellules?.[r]?.[c];
          return `<td style="${styleCellule(h(c, a), a, d)}">${echapper(l[c] ?? '')}</td>`;
        })
        .join('')}</tr>`,
  );
  const totaux =
    d.ligneTotaux && d.ligneTotaux.some((t) => t !== '')
      ? `<tr class="totaux">${d.entetes
          .map(
            (_, c) => `<td style="${styleCellule(d.alignements?.[c] ?? 'left', undefined, d)}">${echapper(d.ligneTotaux![c] ?? '')}</td>`,
          )
          .join('')}</tr>`
      : '';
  return `<table><thead><tr>${tetes}</tr></thead><tbody>${lignes.join('')}${totaux}</tbody></table>`;
}

const lignes = (e: EncadreDocument, balise: string) => e.lignes.map((l) => `<${balise}>${echapper(l)}</${balise}>`).join('');

function encadres(d: DescriptionDocument): string {
  if (!d.encadres || d.encadres.length === 0) return '';
  return `<div class="encadres">${d.encadres.map((e) => `<div class="encadre"><div class="titre-encadre">${echapper(e.titre)}</div>${lignes(e, 'div')}</div>`).join('')}</div>`;
}

function sections(d: DescriptionDocument): string {
  return (d.sections ?? []).map((e) => `<section class="section"><h2>${echapper(e.titre)}</h2>${lignes(e, 'p')}</section>`).join('');
}

function accord(d: DescriptionDocument): string {
  const a = d.accordClient;
  if (!a) return '';
  return `<div class="accord"><div class="fonction">${echapper(a.titre)}</div>${lignes(a, 'div')}<div class="manuscrit">Signature du client</div></div>`;
}

function signature(d: DescriptionDocument): string {
  if (!d.signable) return '';
  const s = d.structure;
  const { signature: sig, cachet } = imagesAAfficher(s);
  const images = [image(sig, 'sig', 'Signature'), image(cachet, 'cachet', 'Cachet')].filter((x) => x !== '');
  const nom = nomSignataire(s);
  return `<div class="signatures">${accord(d)}<div class="signature">
<div>${echapper(ligneFaitA(s, d.dateDocument))}</div>
<div class="fonction">${echapper(fonctionSignataire(s))}</div>
${images.length > 0 ? `<div class="images">${images.join('')}</div><div class="importee">Signature importée</div>` : '<div class="manuscrit">Signature et cachet</div>'}
${nom !== '' ? `<div class="nom">${echapper(nom)}</div>` : ''}
</div></div>`;
}

export function pageImpression(d: DescriptionDocument): string {
  const o = orientationDe(d);
  const { logo } = imagesAAfficher(d.structure);
  const mentions = lignesMentions(d).map(echapper).join('\n');
  const bleu = COULEURS.bleu;
  return `<!DOCTYPE html>
<html lang="fr">
<head>
<meta charset="utf-8">
<title>${echapper(d.titre)}</title>
<style>
@page { size: A4 ${o}; margin: ${GEOMETRIE[o].margeImpressionMm}mm; }
* { box-sizing: border-box; }
html, body { margin: 0; background: #fff; }
body { font-family: Inter, Arial, sans-serif; color: ${COULEURS.encre}; -webkit-print-color-adjust: exact; print-color-adjust: exact; }
.bandeau { height: 5px; background: linear-gradient(to right, ${bleu} 74%, ${COULEURS.or} 74%); margin-bottom: 10px; }
.entete { display: grid; grid-template-columns: 1fr auto 1fr; gap: 14px; align-items: start; padding-bottom: 8px; border-bottom: 2px solid ${bleu}; }
.organisme { font-weight: 700; color: ${bleu}; font-size: 15px; }
.logo { max-height: 54px; max-width: 110px; }
.mentions { text-align: right; font-size: 11.5px; color: ${COULEURS.mentions}; white-space: pre-line; }
h1 { text-align: center; text-transform: uppercase; font-size: 16px; margin: 14px 0 12px; }
table { width: 100%; border-collapse: collapse; border: 1pt solid ${COULEURS.cadre}; font-size: ${o === 'portrait' ? 12 : 11}px; }
thead { display: table-header-group; }
tr { page-break-inside: avoid; break-inside: avoid; }
th { color: #fff; background: ${bleu}; border: 0.75pt solid #93A8D8; font-weight: 700; }
td { border: 0.75pt solid ${COULEURS.trait}; }
tbody tr:nth-child(even) td { background: ${COULEURS.zebre}; }
tbody tr.totaux td { background: ${COULEURS.totaux}; font-weight: 700; }
.encadres { display: flex; gap: 14px; margin-bottom: 12px; font-size: 12px; }
.encadre { flex: 1; border: 0.75pt solid ${COULEURS.trait}; padding: 6px 8px; overflow-wrap: anywhere; }
.encadre .titre-encadre { color: ${bleu}; font-weight: 700; font-size: 10px; text-transform: uppercase; letter-spacing: 0.04em; }
.encadre .titre-encadre + div { font-weight: 700; }
.section { margin-top: 12px; font-size: 11.5px; page-break-inside: avoid; break-inside: avoid; }
.section h2 { margin: 0 0 4px; font-size: 12.5px; color: ${bleu}; }
.section p { margin: 0 0 3px; }
.signatures { display: flex; justify-content: space-between; align-items: flex-start; gap: 20px; page-break-inside: avoid; break-inside: avoid; }
.accord { width: 270px; margin-top: 24px; text-align: center; font-size: 12px; }
.accord .fonction { font-weight: 700; }
.accord .manuscrit { font-size: 11px; color: ${COULEURS.discret}; margin: 26px 0 34px; }
.signature { width: 270px; margin: 24px 0 0 auto; text-align: center; font-size: 12px; page-break-inside: avoid; break-inside: avoid; }
.signature .fonction { font-weight: 700; }
.signature .images { display: flex; justify-content: center; align-items: center; gap: 8px; margin-top: 6px; }
.signature .sig { max-height: 66px; max-width: 130px; }
.signature .cachet { max-height: 76px; max-width: 76px; }
.signature .importee { font-size: 10px; font-style: italic; color: ${COULEURS.note}; }
.signature .manuscrit { font-size: 11px; color: ${COULEURS.discret}; margin: 26px 0 34px; }
.signature .nom { font-weight: 700; color: ${bleu}; }
.cloture { margin-top: 18px; padding-top: 4px; border-top: 1px solid #CBD5E1; font-size: 10.5px; color: ${COULEURS.discret}; text-align: right; }
</style>
</head>
<body>
<div class="bandeau"></div>
<header class="entete">
<div class="organisme">${echapper(d.structure.nomOrganisme)}</div>
<div>${image(logo, 'logo', 'Logo')}</div>
<div class="mentions">${mentions}</div>
</header>
<h1>${echapper(d.titre)}</h1>
${encadres(d)}
${tableau(d)}
${sections(d)}
${signature(d)}
<div class="cloture">${FORMAT_DOCUMENT[o]} · Page 1 / 1</div>
</body>
</html>`;
}
