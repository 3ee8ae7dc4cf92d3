// The set-up draft: every field but the PIN, so an interrupted set-up resumes where it stopped.
import { mentionsPourPays, paysParCode } from '../../data/profil/pays';
import { STRUCTURE_DEFAUT, type Structure } from '../../data/profil/structure';
import type { StockageCles as Stockage } from '../../kit/stockage';

export const CLE_BROUILLON = 'korval-assistant-draft-v1';

export interface Brouillon {
  etape: 1 | 2;
  identifiant: string;
  nomOrganisme: string;
  paysCode: string;
  villeSignature: string;
  signataireNom: string;
  signataireFonction: string;
}

export const BROUILLON_INITIAL: Readonly<Brouillon> = Object.freeze({
  etape: 1,
  identifiant: 'proprietaire',
  nomOrganisme: '',
  paysCode: 'CG',
  villeSignature: 'Brazzaville',
  signataireNom: '',
  signataireFonction: 'Le Directeur',
});

/** A draft that cannot be read is ignored; known fields of the right type are taken, the rest keep their start value. */
export function lireBrouillon(stockage: Pick<Stockage, 'getItem'> | null): Brouillon {
  const b: Brouillon = { ...BROUILLON_INITIAL };
  try {
    const brut = stockage?.getItem(CLE_BROUILLON);
    if (!brut) return b;
    const lu = JSON.parse(brut) as Record<string, unknown>;
    if (!lu || typeof lu !== 'object') return b;
    if (lu.etape === 2 || lu.etape === 1) b.etape = lu.etape;
    for (const cle of ['identifiant', 'nomOrganisme', 'paysCode', 'villeSignature', 'signataireNom', 'signataireFonction'] as const) {
      if (typeof lu[cle] === 'string') b[cle] = lu[cle] as string;
    }
  } catch {
    // unreadable: start afresh
  }
  return b;
}

export function ecrireBrouillon(stockage: Pick<Stockage, 'setItem'> | null, b: Brouillon): void {
  try {
    stockage?.setItem(CLE_BROUILLON, JSON.stringify(b));
  } catch {
    // ignored: the draft is a convenience
  }
}

export function effacerBrouillon(stockage: { removeItem(cle: string): void } | null): void {
  try {
    stockage?.removeItem(CLE_BROUILLON);
  } catch {
    // ignored
  }
}

/** Digits only, at most six, as the user types. */
export function filtrerPin(saisie: string): string {
  return saisie.replace(/\D/g, '').slice(0, 6);
}

export function messageInstallation(identifiant: string, pin: string): string | null {
  if (identifiant.trim() === '') return "L'identifiant Propriétaire est obligatoire.";
  if (!/^\d{6}$/.test(pin)) return 'Le code PIN doit comporter exactement 6 chiffres.';
  return null;
}

/** The first organisation profile, from the set-up fields. */
export function structureInitiale(b: Brouillon): Structure {
  const pays = paysParCode(b.paysCode);
  return {
    ...STRUCTURE_DEFAUT,
    nomOrganisme: b.nomOrganisme.trim() || 'Mon Entreprise',
    niveaux: [],
    paysCode: pays.code,
    devise: pays.deviseAffichee,
    mentionsDroite: mentionsPourPays(pays),
    villeSignature: b.villeSignature.trim() || 'Brazzaville',
    signataireTitre: '',
    signataireNom: b.signataireNom.trim(),
    signataireFonction: b.signataireFonction.trim() || 'Le Responsable',
    afficherLogo: false,
    apposerSignature: false,
    apposerCachet: false,
  };
}
