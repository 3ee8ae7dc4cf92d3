// The PDF generator's own thread: it loads the generator and its fonts on the first document and keeps them, so a
// long statement is laid out without ever freezing the page. One answer per request, matched by its number.
import type { DescriptionDocument } from '../modele';
import type { DocumentPdf } from './declaratif';
import { chargerGenerateur, type Generateur } from './generateur';

/** A workspace document travels as its description; other documents (certificates) as a declarative document. */
export type DemandeRendu = { numero: number; description: DescriptionDocument } | { numero: number; document: DocumentPdf };

export const rendreDemande = (g: Generateur, d: DemandeRendu): Promise<string> =>
  'description' in d ? g.rendreDescription(d.description) : g.rendre(d.document);

export type ReponseRendu =
  | { numero: number; ok: true; base64: string }
  | { numero: number; ok: false; erreur: string }
  /** Sent once the thread runs, so the page knows the worker really started. */
  | { pret: true };

interface PorteeTravailleur {
  onmessage: ((ev: MessageEvent<DemandeRendu>) => void) | null;
  postMessage(message: ReponseRendu): void;
}

const portee = self as unknown as PorteeTravailleur;
let generateur: Promise<Generateur> | null = null;

portee.onmessage = (ev) => {
  const demande = ev.data;
  const numero = demande.numero;
  generateur ??= chargerGenerateur();
  const courant = generateur;
  courant
    .then((g) => rendreDemande(g, demande))
    .then(
      (base64) => portee.postMessage({ numero, ok: true, base64 }),
      (e: unknown) => {
        // A failed load is tried again with the next document rather than remembered for the page's lifetime.
        courant.catch(() => {
          if (generateur === courant) generateur = null;
        });
        portee.postMessage({ numero, ok: false, erreur: e instanceof Error ? e.message : String(e) });
      },
    );
};

portee.postMessage({ pret: true });
