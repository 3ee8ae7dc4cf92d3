// What the workspace does with a document description: save it as a PDF, print it, make the blank form, or hand
// the PDF to the viewer. Each answers one French sentence for the information line and never throws.
import { enregistrerFichier } from '../host/enregistrement';
import { typeHote } from '../host/detection';
import { imprimer } from '../host/impression';
import { pageImpression } from './impression/pageImpression';
import { NOM_ORIENTATION, orientationDe, type DescriptionDocument, type Orientation } from './modele';
import { rendreDescriptionPdf } from './pdf/rendu';

export const TYPE_PDF = 'application/pdf';

export interface ResultatSortie {
  ok: boolean;
  message: string;
  chemin?: string;
}

export const avecExtensionPdf = (nom: string) => (nom.toLowerCase().endsWith('.pdf') ? nom : `${nom}.pdf`);

/** Sheet or statement saved from the workspace or the viewer. */
export const nomFichierDocument = (moduleId: string, o: Orientation, maintenant = Date.now()) => `${moduleId}-${o}-${maintenant}.pdf`;
export const nomFichierVierge = (moduleId: string, o: Orientation) => `fiche-vierge-${moduleId}-${o}.pdf`;
export const nomFichierPartage = (moduleId: string, o: Orientation) => `${moduleId}-${o}.pdf`;

const texteErreur = (e: unknown) => (e instanceof Error ? e.message : String(e));

export function rendreDescription(d: DescriptionDocument): Promise<string> {
  return rendreDescriptionPdf(d);
}

/** Renders and saves; render and load errors reach the caller as a rejection. */
async function enregistrerPdf(d: DescriptionDocument, nomFichier: string, ouvrirApres: boolean) {
  const base64 = await rendreDescription(d);
  return enregistrerFichier(avecExtensionPdf(nomFichier), TYPE_PDF, base64, ouvrirApres);
}

export async function exporterPdf(d: DescriptionDocument, nomFichier: string, ouvrirApres = false): Promise<ResultatSortie> {
  const nom = NOM_ORIENTATION[orientationDe(d)];
  try {
    const r = await enregistrerPdf(d, nomFichier, ouvrirApres);
    if (r.message) return { ok: r.ok, chemin: r.chemin, message: `${r.message} (${nom})` };
    return { ok: r.ok, chemin: r.chemin, message: r.ok ? `Export PDF terminé (${nom}).` : "Échec de l'export PDF." };
  } catch (e) {
    return { ok: false, message: `Erreur export PDF : ${texteErreur(e)}` };
  }
}

export async function exporterFicheVierge(d: DescriptionDocument, moduleId: string): Promise<ResultatSortie> {
  const o = orientationDe(d);
  const nom = NOM_ORIENTATION[o];
  try {
    const r = await enregistrerPdf(d, nomFichierVierge(moduleId, o), false);
    if (r.message) return { ok: r.ok, chemin: r.chemin, message: `${r.message} (${nom})` };
    return { ok: r.ok, chemin: r.chemin, message: r.ok ? `Fiche vierge PDF générée (${nom}).` : 'Échec fiche vierge.' };
  } catch (e) {
    return { ok: false, message: `Erreur export PDF : ${texteErreur(e)}` };
  }
}

/**
 * Prints through the host's print operation. Only a mobile host prints the PDF itself; elsewhere the print page is
 * what gets printed, so the generator is not loaded just to be thrown away.
 */
export async function imprimerDocument(d: DescriptionDocument): Promise<ResultatSortie> {
  const o = orientationDe(d);
  const nom = NOM_ORIENTATION[o];
  try {
    const pdf = typeHote() === 'mobile' ? await rendreDescription(d) : '';
    const r = await imprimer(pdf, pageImpression(d), d.titre, o);
    if (r.message) return { ok: r.ok, message: `${r.message} (${nom})` };
    return { ok: r.ok, message: r.ok ? `Impression prête (${nom}).` : 'Impression impossible.' };
  } catch (e) {
    return { ok: false, message: `Erreur impression : ${texteErreur(e)}` };
  }
}
