// The three pictures of the documents (logo, signature, stamp) share one shape: an image field, a flag that
// prints it, and the texts of their row on the settings screen.
import type { Structure } from '../data/profil/structure';

export type CleVisuel = 'logo' | 'signature' | 'cachet';

export interface DescriptionVisuel {
  cle: CleVisuel;
  champImage: 'logoDataUrl' | 'signatureDataUrl' | 'cachetDataUrl';
  champDrapeau: 'afficherLogo' | 'apposerSignature' | 'apposerCachet';
  boutonImport: string;
  libelleCase: string;
  texteApercu: string;
}

export const VISUELS: readonly DescriptionVisuel[] = [
  {
    cle: 'logo',
    champImage: 'logoDataUrl',
    champDrapeau: 'afficherLogo',
    boutonImport: 'Importer mon logo',
    libelleCase: 'Afficher mon logo sur les PDF',
    texteApercu: 'Aperçu logo',
  },
  {
    cle: 'signature',
    champImage: 'signatureDataUrl',
    champDrapeau: 'apposerSignature',
    boutonImport: 'Importer ma signature',
    libelleCase: 'Apposer ma signature',
    texteApercu: 'Aperçu signature',
  },
  {
    cle: 'cachet',
    champImage: 'cachetDataUrl',
    champDrapeau: 'apposerCachet',
    boutonImport: 'Importer mon cachet',
    libelleCase: 'Apposer mon cachet',
    texteApercu: 'Aperçu cachet',
  },
];

/** An imported picture is switched on at once. */
export function avecVisuel(s: Structure, v: DescriptionVisuel, dataUrl: string): Structure {
  return { ...s, [v.champImage]: dataUrl, [v.champDrapeau]: true };
}

export function avecDrapeau(s: Structure, v: DescriptionVisuel, actif: boolean): Structure {
  return { ...s, [v.champDrapeau]: actif };
}

/** Leaves room for a handwritten signature and stamp; the stored pictures are kept for later. */
export function retourAuManuscrit(s: Structure): Structure {
  return { ...s, apposerSignature: false, apposerCachet: false };
}

/** A stored image worth previewing: a non-empty text. */
export function imageDe(s: Structure, v: DescriptionVisuel): string | null {
  const valeur: unknown = s[v.champImage];
  return typeof valeur === 'string' && valeur !== '' ? valeur : null;
}
