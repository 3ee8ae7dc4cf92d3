// Page images of a PDF drawn by the mobile plug-in, which is faster there than drawing in the page. No other host
// offers it: the A4 preview then draws the pages itself.
import { appelerMobile, champ } from './appel';
import { typeHote } from './detection';

export interface ResultatRenduPdf {
  ok: boolean;
  message: string;
  /** One image per page (data URLs as the plug-in answers them). */
  pages: string[];
}

const estListeTextes = (v: unknown): v is string[] => Array.isArray(v) && v.every((p) => typeof p === 'string');

export async function rendrePagesPdfNatif(pdfBase64: string, largeurMax: number): Promise<ResultatRenduPdf> {
  if (typeHote() !== 'mobile') return { ok: false, message: 'Rendu PDF natif indisponible hors Android.', pages: [] };
  const r = await appelerMobile('renderPdfPages', { base64: pdfBase64, maxWidth: largeurMax });
  if (!r) return { ok: false, message: 'Rendu PDF natif indisponible hors Android.', pages: [] };
  if (!r.ok) return { ok: false, message: `Rendu PDF natif impossible : ${r.erreur}`, pages: [] };
  const pages = champ(r.valeur, 'pages', estListeTextes) ?? (estListeTextes(r.valeur) ? r.valeur : []);
  return { ok: true, message: `${pages.length} page(s) rendue(s).`, pages };
}
