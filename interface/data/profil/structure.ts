// The organisation profile as every reader sees it: the stored object merged field by field over the defaults.
import { mentionsPourPays, paysParCode, type Pays } from './pays';

export interface Structure {
  nomOrganisme: string;
  niveaux: string[];
  paysCode: string;
  devise: string;
  mentionsDroite: string;
  villeSignature: string;
  signataireTitre: string;
  signataireNom: string;
  signataireFonction: string;
  afficherLogo: boolean;
  logoDataUrl?: string;
  apposerSignature: boolean;
  signatureDataUrl?: string;
  apposerCachet: boolean;
  cachetDataUrl?: string;
  /** Support contact shown in help, about and on training titles; none is shown while it is empty. */
  assistanceWhatsApp: string;
  /** Settings of the quote, invoice and receipt; read through the client documents' own defaults. */
  documentsClient?: Record<string, unknown>;
}

export const STRUCTURE_DEFAUT: Readonly<Structure> = Object.freeze({
  nomOrganisme: 'Mon Entreprise',
  niveaux: [],
  paysCode: 'CG',
  devise: 'FCFA',
  mentionsDroite: 'République du Congo\nDevise : FCFA (XAF)',
  villeSignature: 'Brazzaville',
  signataireTitre: '',
  signataireNom: '',
  signataireFonction: 'Le Responsable',
  afficherLogo: false,
  apposerSignature: false,
  apposerCachet: false,
  assistanceWhatsApp: '',
});

/** Stored fields win; anything that is not an object reads as the defaults. */
export function fusionnerStructure(stocke: unknown): Structure {
  const base: Structure = { ...STRUCTURE_DEFAUT, niveaux: [] };
  if (!stocke || typeof stocke !== 'object' || Array.isArray(stocke)) return base;
  const fusion = { ...base } as Record<string, unknown>;
  for (const [cle, valeur] of Object.entries(stocke as Record<string, unknown>)) {
    if (valeur !== undefined) fusion[cle] = valeur;
  }
  return fusion as unknown as Structure;
}

export function paysDeStructure(s: Pick<Structure, 'paysCode'>): Pays {
  return paysParCode(s.paysCode);
}

/** Choosing a country sets its code and displayed currency and rewrites the mentions. */
export function avecPays(s: Structure, code: string): Structure {
  const p = paysParCode(code);
  return { ...s, paysCode: p.code, devise: p.deviseAffichee, mentionsDroite: mentionsPourPays(p) };
}

/** The support contact typed in the settings, or null: nothing is shown then, rather than an invented number. */
export function contactAssistance(s: Partial<Pick<Structure, 'assistanceWhatsApp'>> | null | undefined): string | null {
  const v = s?.assistanceWhatsApp;
  return typeof v === 'string' && v.trim() !== '' ? v.trim() : null;
}
