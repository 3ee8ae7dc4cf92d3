// Test support: a small stand-in for the browser window, with the desktop bridge, the mobile plug-in or neither,
// installed under the global `window` that the wrappers and the host detection read. Not part of the build.
import { vi } from 'vitest';

export type GenreHote = 'bureau' | 'bureau-interne' | 'mobile' | 'bureau+mobile' | 'aucun';

export interface FauxLien {
  href: string;
  download: string;
  rel: string;
  style: Record<string, string>;
  clique: number;
  retire: boolean;
  click(): void;
  remove(): void;
}

export interface FauxCadre {
  style: Record<string, string>;
  attributs: Record<string, string>;
  tabIndex: number;
  html: string;
  focus: number;
  impressions: number;
  retire: boolean;
  contentDocument: { open(): void; write(h: string): void; close(): void } | null;
  contentWindow: { focus(): void; print(): void; document?: unknown } | null;
  setAttribute(nom: string, valeur: string): void;
  remove(): void;
}

export interface OptionsFaux {
  /** Answer of the desktop bridge; throw (or reject) to simulate a host error text. */
  bureau?: (commande: string, args: Record<string, unknown>) => unknown;
  /** Operations of the mobile plug-in. */
  mobile?: Record<string, (args: Record<string, unknown>) => unknown>;
  cadreSansDocument?: boolean;
  impressionCadreEchoue?: boolean;
  createElementEchoue?: boolean;
}

export interface FauxNavigateur {
  appelsBureau: { commande: string; args: Record<string, unknown> }[];
  appelsMobile: { operation: string; args: Record<string, unknown> }[];
  liens: FauxLien[];
  cadres: FauxCadre[];
  blobs: Map<string, Blob>;
  liberes: string[];
  impressionsPage: number;
  ouvertures: { url: string; cible: string; options: string }[];
}

export function installerNavigateur(genre: GenreHote, options: OptionsFaux = {}): FauxNavigateur {
  const etat: FauxNavigateur = {
    appelsBureau: [],
    appelsMobile: [],
    liens: [],
    cadres: [],
    blobs: new Map(),
    liberes: [],
    impressionsPage: 0,
    ouvertures: [],
  };

  const pont = {
    invoke: async (commande: string, args: Record<string, unknown> = {}) => {
      etat.appelsBureau.push({ commande, args });
      return options.bureau ? options.bureau(commande, args) : null;
    },
  };
  const plugin: Record<string, (args: Record<string, unknown>) => Promise<unknown>> = {};
  for (const [operation, f] of Object.entries(options.mobile ?? {})) {
    plugin[operation] = async (args) => {
      etat.appelsMobile.push({ operation, args });
      return f(args);
    };
  }

  const creerLien = (): FauxLien => {
    const lien: FauxLien = {
      href: '',
      download: '',
      rel: '',
      style: {},
      clique: 0,
      retire: false,
      click() {
        lien.clique++;
      },
      remove() {
        lien.retire = true;
      },
    };
    etat.liens.push(lien);
    return lien;
  };

  const creerCadre = (): FauxCadre => {
    const cadre: FauxCadre = {
      style: {},
      attributs: {},
      tabIndex: 0,
      html: '',
      focus: 0,
      impressions: 0,
      retire: false,
      contentDocument: options.cadreSansDocument
        ? null
        : { open: () => void (cadre.html = ''), write: (h) => void (cadre.html += h), close: () => undefined },
      contentWindow: options.cadreSansDocument
        ? null
        : {
            focus: () => void cadre.focus++,
            print: () => {
              if (options.impressionCadreEchoue) throw new Error('impression refusée');
              cadre.impressions++;
            },
          },
      setAttribute(nom, valeur) {
        cadre.attributs[nom] = valeur;
      },
      remove() {
        cadre.retire = true;
      },
    };
    etat.cadres.push(cadre);
    return cadre;
  };

  let numero = 0;
  const fenetre: Record<string, unknown> = {
    location: { origin: 'http://192.168.1.20:47820' },
    document: {
      createElement: (tag: string) => {
        if (options.createElementEchoue) throw new Error('DOM indisponible');
        return tag === 'a' ? creerLien() : creerCadre();
      },
      body: { appendChild: (n: unknown) => n },
    },
    URL: {
      createObjectURL: (b: Blob) => {
        const url = `blob:faux/${++numero}`;
        etat.blobs.set(url, b);
        return url;
      },
      revokeObjectURL: (url: string) => void etat.liberes.push(url),
    },
    open: (url: string, cible: string, opts: string) => {
      etat.ouvertures.push({ url, cible, options: opts });
      return null;
    },
    print: () => void etat.impressionsPage++,
  };
  if (genre === 'bureau' || genre === 'bureau+mobile') fenetre.korvalHote = pont;
  if (genre === 'bureau-interne') fenetre.__korvalHote = pont;
  if (genre === 'mobile' || genre === 'bureau+mobile')
    fenetre.Capacitor = { isNativePlatform: () => true, Plugins: { KorvalNative: plugin } };
  vi.stubGlobal('window', fenetre);
  return etat;
}

/** Makes a fake host answer with a rejected call carrying a French error text, as the real bridge does. */
export function rejet(texte: string): never {
  throw texte;
}
