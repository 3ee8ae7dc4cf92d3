// Rendering a declarative document to a Base64 PDF, off the page's thread. The generator runs in a Web Worker
// loaded with the first document; where no worker can start (an engine without module workers, a policy that
// forbids it), the same generator is loaded into the page instead, slower to the eye but with the same result.
import type { DescriptionDocument } from '../modele';
import type { DocumentPdf } from './declaratif';
import type { Generateur } from './generateur';
import type { DemandeRendu, ReponseRendu } from './travailleur';

type Contenu = { description: DescriptionDocument } | { document: DocumentPdf };

interface Attente {
  contenu: Contenu;
  ok(base64: string): void;
  ko(e: Error): void;
}

/** A worker that has not said it runs by then is given up for the page's generator. */
export const DELAI_DEMARRAGE_TRAVAILLEUR_MS = 10_000;

let travailleur: Worker | null | undefined;
let dansLaPage: Promise<Generateur> | null = null;
let numero = 0;
const attentes = new Map<number, Attente>();

function rendreDansLaPage(contenu: Contenu): Promise<string> {
  dansLaPage ??= import('./generateur').then((m) => m.chargerGenerateur());
  const courant = dansLaPage;
  return courant.then(
    (g) => ('description' in contenu ? g.rendreDescription(contenu.description) : g.rendre(contenu.document)),
    (e: unknown) => {
      if (dansLaPage === courant) dansLaPage = null;
      throw e;
    },
  );
}

/** The worker could not run: every waiting document goes to the page's generator. */
function abandonnerTravailleur(): void {
  travailleur?.terminate();
  travailleur = null;
  const enCours = [...attentes.values()];
  attentes.clear();
  for (const a of enCours) rendreDansLaPage(a.contenu).then(a.ok, a.ko);
}

function obtenirTravailleur(): Worker | null {
  if (travailleur !== undefined) return travailleur;
  try {
    if (typeof Worker !== 'function') throw new Error('Web Worker indisponible');
    const w = new Worker(new URL('./travailleur.ts', import.meta.url), { type: 'module', name: 'korval-pdf' });
    let pret = false;
    const attente = setTimeout(() => {
      if (!pret && travailleur === w) abandonnerTravailleur();
    }, DELAI_DEMARRAGE_TRAVAILLEUR_MS);
    w.onmessage = (ev: MessageEvent<ReponseRendu>) => {
      const r = ev.data;
      if ('pret' in r) {
        pret = true;
        clearTimeout(attente);
        return;
      }
      const a = attentes.get(r.numero);
      if (!a) return;
      attentes.delete(r.numero);
      if (r.ok) a.ok(r.base64);
      else a.ko(new Error(r.erreur));
    };
    w.onerror = (ev) => {
      ev.preventDefault();
      abandonnerTravailleur();
    };
    w.onmessageerror = () => abandonnerTravailleur();
    travailleur = w;
  } catch {
    travailleur = null;
  }
  return travailleur;
}

function demander(contenu: Contenu): Promise<string> {
  const w = obtenirTravailleur();
  if (!w) return rendreDansLaPage(contenu);
  return new Promise<string>((ok, ko) => {
    const n = ++numero;
    attentes.set(n, { contenu, ok, ko });
    try {
      w.postMessage({ numero: n, ...contenu } as DemandeRendu);
    } catch (e) {
      attentes.delete(n);
      ko(e instanceof Error ? e : new Error(String(e)));
    }
  });
}

/** A declarative document as a Base64 PDF; rejects with the generator's error. */
export const rendrePdf = (document: DocumentPdf) => demander({ document });

/** A workspace document as a Base64 PDF; rejects with the generator's error. */
export const rendreDescriptionPdf = (description: DescriptionDocument) => demander({ description });
