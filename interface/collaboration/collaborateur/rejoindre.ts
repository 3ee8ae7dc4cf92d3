// The join screen's rules: what each tab checks before asking the server, how an answer is read, and the sign-in
// request with its derivations. The screen itself only holds the fields and shows what these return.
import { deriverEmpreinte, genererSel } from '../../access/derivation';
import type { CompteVue } from '../../access/comptes';
import { estCompte } from '../../access/comptes';
import { erreurDe, type Corps, type Reponse } from './reseau';

export const TEXTES = {
  codeInvalide: "Saisissez le code d'invitation à 6 chiffres fourni par le Propriétaire.",
  codeRefuse: "Code d'invitation refusé par l'appareil maître.",
  codeInjoignable: "Impossible de joindre l'appareil maître sur le réseau Wi-Fi local.",
  identifiantVide: 'Saisissez votre identifiant collaborateur.',
  pinInvalide: 'Saisissez votre code PIN à 6 chiffres.',
  compteIntrouvable: "Compte collaborateur introuvable sur l'appareil maître.",
  premierAcces: 'Premier accès détecté : définissez votre nouveau mot de passe personnel et votre nouveau PIN à 6 chiffres ci-dessous.',
  mdpVide: 'Saisissez votre mot de passe.',
  nouveauMdpCourt: 'Votre nouveau mot de passe personnel doit contenir au moins 6 caractères.',
  confirmationMdp: 'La confirmation du nouveau mot de passe ne correspond pas.',
  mdpIdentique: 'Choisissez un mot de passe différent du mot de passe initial.',
  nouveauPinInvalide: 'Votre nouveau PIN personnel doit comporter exactement 6 chiffres.',
  confirmationPin: 'La confirmation du nouveau PIN ne correspond pas.',
  pinIdentique: 'Choisissez un PIN personnel différent du PIN initial.',
  connexionRefusee: "Connexion refusée par l'appareil maître.",
  connexionInjoignable: "Erreur de communication avec l'appareil maître sur le Wi-Fi local.",
} as const;

const SIX_CHIFFRES = /^\d{6}$/;

/** Digits only, at most six: what the code and PIN fields keep of what is typed. */
export function chiffres(saisie: string, max = 6): string {
  return saisie.replace(/\D/g, '').slice(0, max);
}

export function codeValide(code: string): boolean {
  return SIX_CHIFFRES.test(code.trim());
}

export interface Invitation {
  identifiant: string;
  nom: string;
  sel: string;
  aMotDePasse: boolean;
  premierAcces: boolean;
}

export type IssueCode = { ok: true; invitation: Invitation; info: string } | { ok: false; message: string };

export function lireIssueCode(r: Reponse): IssueCode {
  if (r.reseau) return { ok: false, message: TEXTES.codeInjoignable };
  const c = r.corps;
  if (c.ok !== true || typeof c.identifiant !== 'string' || c.identifiant === '' || typeof c.sel_hex !== 'string' || c.sel_hex === '') {
    return { ok: false, message: erreurDe(c) ?? TEXTES.codeRefuse };
  }
  const nom = typeof c.nom_complet === 'string' && c.nom_complet !== '' ? c.nom_complet : c.identifiant;
  const invitation: Invitation = {
    identifiant: c.identifiant,
    nom,
    sel: c.sel_hex,
    aMotDePasse: c.a_mot_de_passe === true,
    premierAcces: c.premier_acces === true,
  };
  const suite = invitation.premierAcces
    ? '. Connectez-vous et personnalisez immédiatement votre mot de passe et votre PIN.'
    : '. Saisissez vos identifiants.';
  return { ok: true, invitation, info: `Invitation validée pour ${nom}${suite}` };
}

export interface SaisieConnexion {
  identifiant: string;
  mdp: string;
  pin: string;
  nouveauMdp: string;
  nouveauMdpConfirmation: string;
  nouveauPin: string;
  nouveauPinConfirmation: string;
}

/** Steps 1 and 2 of the sign-in: checked before anything is asked. */
export function erreurAvantSel(s: SaisieConnexion): string | null {
  if (s.identifiant.trim().toLowerCase() === '') return TEXTES.identifiantVide;
  if (!SIX_CHIFFRES.test(s.pin)) return TEXTES.pinInvalide;
  return null;
}

export type IssueSel = { ok: true; sel: string; aMotDePasse: boolean; premierAcces: boolean } | { ok: false; message: string };

export function lireIssueSel(r: Reponse): IssueSel {
  if (r.reseau) return { ok: false, message: TEXTES.connexionInjoignable };
  const c = r.corps;
  if (c.ok !== true || typeof c.sel_hex !== 'string' || c.sel_hex === '')
    return { ok: false, message: erreurDe(c) ?? TEXTES.compteIntrouvable };
  return { ok: true, sel: c.sel_hex, aMotDePasse: c.a_mot_de_passe === true, premierAcces: c.premier_acces === true };
}

/** Steps 4 and 5, once the salt and the account's kind are known. */
export function erreurApresSel(s: SaisieConnexion, aMotDePasse: boolean, premierAcces: boolean): string | null {
  if (aMotDePasse && s.mdp === '') return TEXTES.mdpVide;
  if (!premierAcces) return null;
  if (s.nouveauMdp.length < 6) return TEXTES.nouveauMdpCourt;
  if (s.nouveauMdpConfirmation !== s.nouveauMdp) return TEXTES.confirmationMdp;
  if (aMotDePasse && s.nouveauMdp === s.mdp) return TEXTES.mdpIdentique;
  if (!SIX_CHIFFRES.test(s.nouveauPin)) return TEXTES.nouveauPinInvalide;
  if (s.nouveauPinConfirmation !== s.nouveauPin) return TEXTES.confirmationPin;
  if (s.nouveauPin === s.pin) return TEXTES.pinIdentique;
  return null;
}

export interface ParametresConnexion {
  identifiant: string;
  sel: string;
  pin: string;
  /** Only when the account has one. */
  mdp?: string;
  codeInvite: string;
  /** Only at first access. */
  nouveauPin?: string;
  nouveauMdp?: string;
  etiquette: string;
}

export interface OutilsDerivation {
  deriver(secret: string, sel: string): Promise<string>;
  nouveauSel(): string;
}

export const OUTILS_REELS: OutilsDerivation = { deriver: (s, sel) => deriverEmpreinte(s, sel), nouveauSel: () => genererSel(16) };

/** The sign-in body: secrets leave the browser only as derivations, the new ones under a new salt. */
export async function corpsConnexion(p: ParametresConnexion, outils: OutilsDerivation = OUTILS_REELS): Promise<Corps> {
  // The derivations do not depend on one another: asked together, they run side by side where the browser can.
  const nouveauPin = p.nouveauPin !== undefined && SIX_CHIFFRES.test(p.nouveauPin) ? p.nouveauPin : null;
  const nouveau_sel_hex = nouveauPin !== null ? outils.nouveauSel() : '';
  const vide = Promise.resolve('');
  const [pin_hash_hex, mot_de_passe_hash_hex, nouveau_pin_hash_hex, nouveau_mdp_hash_hex] = await Promise.all([
    outils.deriver(p.pin, p.sel),
    p.mdp !== undefined ? outils.deriver(p.mdp, p.sel) : vide,
    nouveauPin !== null ? outils.deriver(nouveauPin, nouveau_sel_hex) : vide,
    nouveauPin !== null && p.nouveauMdp !== undefined && p.nouveauMdp.length >= 6 ? outils.deriver(p.nouveauMdp, nouveau_sel_hex) : vide,
  ]);
  return {
    identifiant: p.identifiant.trim().toLowerCase(),
    pin_hash_hex,
    mot_de_passe_hash_hex,
    code_invite: p.codeInvite,
    nouveau_sel_hex,
    nouveau_pin_hash_hex,
    nouveau_mdp_hash_hex,
    device_label: p.etiquette,
  };
}

export type IssueConnexion =
  { ok: true; jeton: string; compte: CompteVue; structure: unknown } | { ok: false; message: string; premierAcces?: true };

export function lireIssueConnexion(r: Reponse): IssueConnexion {
  if (r.reseau) return { ok: false, message: TEXTES.connexionInjoignable };
  const c = r.corps;
  // The salt lookup tells no one about a first access; the server says it here, to whoever gave the right secrets.
  if (c.ok !== true && c.premier_acces === true) return { ok: false, message: TEXTES.premierAcces, premierAcces: true };
  if (c.ok !== true || typeof c.token !== 'string' || c.token === '' || !estCompte(c.compte)) {
    return { ok: false, message: erreurDe(c) ?? TEXTES.connexionRefusee };
  }
  return { ok: true, jeton: c.token, compte: c.compte, structure: c.structure };
}
