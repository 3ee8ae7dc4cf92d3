// Printing a document. The mobile plug-in prints the PDF itself; everywhere else the printable HTML goes into an
// invisible frame whose own print dialog is opened, so the application page behind it is not what gets printed.
// The frame needs a moment to lay out its content before printing (180 ms), and must outlive the dialog a little
// (3 s) or some engines print a blank page. Each call has its own frame and its own timers.
import { appelerMobile, fenetreNavigateur } from './appel';
import { texteErreur, typeHote } from './detection';

export type Orientation = 'portrait' | 'landscape';

export interface ResultatImpression {
  ok: boolean;
  message: string;
}

export const DELAI_AVANT_IMPRESSION_MS = 180;
export const DELAI_RETRAIT_CADRE_MS = 3000;

export const SANDBOX_CADRE = 'allow-same-origin allow-modals';

const MESSAGE_CADRE = "Aperçu d'impression A4 envoyé vers l'imprimante.";
const MESSAGE_PAGE = "Fenêtre d'impression ouverte.";

export async function imprimer(
  pdfBase64: string,
  html: string,
  nomTravail: string,
  orientation: Orientation = 'portrait',
): Promise<ResultatImpression> {
  if (typeHote() === 'mobile') {
    const r = await appelerMobile('printPdf', {
      filename: `print-${Date.now()}.pdf`,
      base64: pdfBase64,
      jobName: nomTravail,
      orientation,
    });
    if (r) {
      return r.ok
        ? { ok: true, message: `Service d'impression Android ouvert (${orientation === 'landscape' ? 'Paysage' : 'Portrait'}).` }
        : { ok: false, message: `Impression Android impossible : ${r.erreur}` };
    }
  }
  return imprimerParCadre(fenetreNavigateur(), html);
}

export function imprimerParCadre(fenetre: (Window & typeof globalThis) | undefined, html: string): ResultatImpression {
  let cadre: HTMLIFrameElement | undefined;
  try {
    if (!fenetre) throw new Error('navigateur indisponible');
    cadre = fenetre.document.createElement('iframe');
    // Nothing in the printed page may run: no script, form, pop-up or navigation. It keeps the page's origin so that
    // the page can write it and open its print dialog (allow-modals), which a script-less frame cannot misuse.
    cadre.setAttribute('sandbox', SANDBOX_CADRE);
    cadre.setAttribute('aria-hidden', 'true');
    cadre.tabIndex = -1;
    Object.assign(cadre.style, {
      position: 'fixed',
      right: '0',
      bottom: '0',
      width: '0',
      height: '0',
      border: '0',
      visibility: 'hidden',
    });
    fenetre.document.body.appendChild(cadre);
    const doc = cadre.contentDocument ?? cadre.contentWindow?.document ?? null;
    if (!doc) {
      cadre.remove();
      return imprimerPage(fenetre);
    }
    doc.open();
    doc.write(html);
    doc.close();
    const c = cadre;
    setTimeout(() => {
      try {
        if (!c.contentWindow) throw new Error('cadre sans fenêtre');
        c.contentWindow.focus();
        c.contentWindow.print();
      } catch {
        imprimerPage(fenetre);
      }
      setTimeout(() => c.remove(), DELAI_RETRAIT_CADRE_MS);
    }, DELAI_AVANT_IMPRESSION_MS);
    return { ok: true, message: MESSAGE_CADRE };
  } catch {
    try {
      cadre?.remove();
    } catch {
      // Already detached or never attached: nothing to clean.
    }
    return imprimerPage(fenetre);
  }
}

function imprimerPage(fenetre: (Window & typeof globalThis) | undefined): ResultatImpression {
  try {
    if (!fenetre) throw new Error('navigateur indisponible');
    fenetre.print();
    return { ok: true, message: MESSAGE_PAGE };
  } catch (e) {
    return { ok: false, message: `Impression impossible : ${texteErreur(e)}` };
  }
}
