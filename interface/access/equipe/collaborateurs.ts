// Collaborator accounts as the owner creates and revokes them, and the hand check of an invitation code. Rules
// only: each function answers the message line's sentence and what to store; storing is in equipeStockage.ts.
import { uuidV4 } from '../../data/identifiants';
import { deriverEmpreinte, genererSel } from '../derivation';
import type { CompteVue } from '../comptes';
import { consommer, verifierInvitation, type Invitation } from './invitations';

export type RoleCollaborateur = 'gestionnaire' | 'operateur' | 'lecteur';

export const ROLES_COLLABORATEUR: readonly { role: RoleCollaborateur; libelle: string }[] = [
  { role: 'gestionnaire', libelle: 'Gestionnaire (écriture + suppression + audit)' },
  { role: 'operateur', libelle: 'Opérateur (saisie, sans suppression)' },
  { role: 'lecteur', libelle: 'Lecteur (consultation seule)' },
];

export interface FormulaireCollaborateur {
  nomComplet: string;
  identifiant: string;
  motDePasse: string;
  pin: string;
  role: RoleCollaborateur;
  telephone: string;
}

export interface CompteCollaborateur {
  id: string;
  identifiant: string;
  nom_affiche: string;
  nom_complet: string;
  role: RoleCollaborateur;
  sel_hex: string;
  pin_hash_hex: string;
  mot_de_passe_hash_hex: string;
  actif: boolean;
  premier_acces: boolean;
  telephone_whatsapp: string;
  cree_le: string;
}

export const MESSAGE_FORMULAIRE_INCOMPLET =
  "Saisissez le nom complet, l'identifiant, un mot de passe initial (6 caractères min.) et un PIN initial à 6 chiffres.";
export const MESSAGE_IDENTIFIANT_PRIS = 'Cet identifiant existe déjà sur cet appareil.';

/** The refusal sentence, or null when the form may create the account. */
export function refusFormulaire(f: FormulaireCollaborateur, comptes: readonly Pick<CompteVue, 'identifiant'>[]): string | null {
  if (f.nomComplet.trim() === '' || f.identifiant.trim() === '' || f.motDePasse.length < 6 || !/^\d{6}$/.test(f.pin)) {
    return MESSAGE_FORMULAIRE_INCOMPLET;
  }
  const id = f.identifiant.trim().toLowerCase();
  if (comptes.some((c) => String(c.identifiant ?? '').toLowerCase() === id)) return MESSAGE_IDENTIFIANT_PRIS;
  return null;
}

const CHAMPS_DU_COMPTE = ['nomComplet', 'identifiant', 'motDePasse', 'pin'] as const;

/**
 * The form once an account is created: still holding what was submitted, its account fields empty, so the secrets do
 * not stay on screen; changed since (the next colleague typed while the save ran), it is kept whole.
 */
export function apresCreation<F extends FormulaireCollaborateur>(actuelles: F, soumises: FormulaireCollaborateur): F {
  if (CHAMPS_DU_COMPTE.some((cle) => actuelles[cle] !== soumises[cle])) return actuelles;
  return { ...actuelles, nomComplet: '', identifiant: '', motDePasse: '', pin: '' };
}

/** One salt for both secrets; the first network sign-in replaces them all (premier_acces). */
export async function construireCollaborateur(f: FormulaireCollaborateur, maintenant: Date = new Date()): Promise<CompteCollaborateur> {
  const identifiant = f.identifiant.trim().toLowerCase();
  const sel = genererSel();
  const [pin, motDePasse] = await Promise.all([deriverEmpreinte(f.pin, sel), deriverEmpreinte(f.motDePasse, sel)]);
  return {
    id: uuidV4(),
    identifiant,
    nom_affiche: identifiant,
    nom_complet: f.nomComplet.trim(),
    role: f.role,
    sel_hex: sel,
    pin_hash_hex: pin,
    mot_de_passe_hash_hex: motDePasse,
    actif: true,
    premier_acces: true,
    telephone_whatsapp: f.telephone.trim(),
    cree_le: maintenant.toISOString(),
  };
}

export const messageCollaborateurCree = (code: string) =>
  `Collaborateur créé (premier accès protégé). Invitation ${code} valable 15 minutes prête.`;
export const MESSAGE_COLLABORATEUR_SANS_INVITATION = 'Collaborateur créé (premier accès protégé), sans invitation.';
export const messageInvitationRenouvelee = (nomComplet: string, code: string) =>
  `Nouvelle invitation 15 minutes générée pour ${nomComplet} : code ${code}.`;
export const messageBascule = (identifiant: string, reactive: boolean) =>
  reactive ? `Compte ${identifiant} réactivé.` : `Accès de ${identifiant} révoqué immédiatement.`;

export const estProprietaire = (c: Pick<CompteVue, 'role'>) => c.role === 'proprietaire';

export type ResultatVerificationManuelle =
  { ok: false; message: string } | { ok: true; message: string; invitation: Invitation; liste: Invitation[] };

/** The hand check of a code: on success the whole list with every copy of that code consumed. */
export function verifierCodeManuel(
  liste: readonly Invitation[],
  saisie: string,
  maintenant: Date = new Date(),
): ResultatVerificationManuelle {
  const code = saisie.trim();
  if (!/^\d{6}$/.test(code)) return { ok: false, message: "Saisissez le code d'invitation à 6 chiffres." };
  const invitation = liste.find((i) => i.code === code);
  if (!invitation) return { ok: false, message: "Aucun code d'invitation correspondant trouvé sur cet appareil maître." };
  const v = verifierInvitation(invitation, code, maintenant);
  if (!v.valide) return { ok: false, message: v.raison || 'Code refusé.' };
  return {
    ok: true,
    invitation,
    liste: consommer(liste, code),
    message: `Invitation ${code} vérifiée et validée pour ${invitation.nom_complet} (${invitation.identifiant}). Ce collaborateur peut se connecter.`,
  };
}
