// Team invitations: a six-digit code valid 15 minutes, the join link built on it, the WhatsApp message that carries
// both, and the list of the 30 newest kept under the `meta` key `invitations_equipe`. Pure functions: the screen
// stores, journals and publishes.
import { CHEMIN_REJOINDRE } from '../../host/collaboration';

export const CLE_INVITATIONS = 'invitations_equipe';
export const MAX_INVITATIONS = 30;
export const DUREE_INVITATION_MS = 900_000;

export type StatutInvitation = 'active' | 'reservee' | 'consommee' | 'expiree';

export interface Invitation {
  code: string;
  collaborateur_id: string;
  identifiant: string;
  nom_complet: string;
  telephone_whatsapp: string;
  lien_local: string;
  cree_le: string;
  expire_le: string;
  expire_le_ms: number;
  statut: StatutInvitation | string;
}

export const MESSAGE_DEJA_UTILISEE = 'Cette invitation a déjà été utilisée.';
export const MESSAGE_EXPIREE = 'Cette invitation de 15 minutes a expiré. Demandez-en une nouvelle au propriétaire.';
export const MESSAGE_CODE_INCORRECT = "Code d'invitation incorrect.";

function tirageCrypto(): number {
  const a = new Uint32Array(1);
  crypto.getRandomValues(a);
  return a[0];
}

/** One unsigned 32-bit draw modulo 1,000,000, six digits with its leading zeros. */
export function genererCodeInvitation(tirage: () => number = tirageCrypto): string {
  return String(tirage() % 1_000_000).padStart(6, '0');
}

export const MESSAGE_PARTAGE_ARRETE =
  'Démarrez le partage Wi-Fi local pour inviter : un téléphone ne rejoint cet appareil que pendant le partage.';
export const MESSAGE_AUCUN_RESEAU =
  "Aucun réseau Wi-Fi local trouvé : connectez cet appareil au Wi-Fi de l'équipe, puis arrêtez et relancez le partage pour inviter.";

/** Names that only ever reach the device itself: a link built on one of them opens nothing on a phone. */
function estBouclage(hote: string): boolean {
  const h = hote.toLowerCase().replace(/^\[|\]$/g, '');
  return h === 'localhost' || h.endsWith('.localhost') || h === '::1' || h === '0.0.0.0' || /^127\./.test(h) || h === '';
}

/**
 * Why no invitation can be offered from this base address, or null when a phone on the same network can open it.
 * Only a running server's address can be reached from a phone; the page's own origin in the window is loopback.
 */
export function refusAdresseInvitation(partageActif: boolean, adresseBase: string): string | null {
  if (!partageActif) return MESSAGE_PARTAGE_ARRETE;
  let hote: string;
  try {
    hote = new URL(adresseBase).hostname;
  } catch {
    return MESSAGE_AUCUN_RESEAU;
  }
  return estBouclage(hote) ? MESSAGE_AUCUN_RESEAU : null;
}

export function lienInvitation(adresseBase: string, code: string): string {
  return `${adresseBase.replace(/\/+$/, '')}${CHEMIN_REJOINDRE}?invite=${code}`;
}

export function creerInvitation(
  collaborateurId: string,
  identifiant: string,
  nomComplet: string,
  telephoneWhatsapp: string,
  adresseBase: string,
  maintenant: Date = new Date(),
  code: string = genererCodeInvitation(),
): Invitation {
  const expireMs = maintenant.getTime() + DUREE_INVITATION_MS;
  return {
    code,
    collaborateur_id: collaborateurId,
    identifiant,
    nom_complet: nomComplet,
    telephone_whatsapp: telephoneWhatsapp,
    lien_local: lienInvitation(adresseBase, code),
    cree_le: maintenant.toISOString(),
    expire_le: new Date(expireMs).toISOString(),
    expire_le_ms: expireMs,
    statut: 'active',
  };
}

export type Verification = { valide: true } | { valide: false; raison: string };

/** The first rule that applies wins: used, then expired (strictly after `expire_le`), then a different code. */
export function verifierInvitation(invitation: Invitation, codeSaisi: string, maintenant: Date = new Date()): Verification {
  if (invitation.statut === 'consommee') return { valide: false, raison: MESSAGE_DEJA_UTILISEE };
  if (maintenant.getTime() > Date.parse(invitation.expire_le)) return { valide: false, raison: MESSAGE_EXPIREE };
  if (invitation.code !== codeSaisi.trim()) return { valide: false, raison: MESSAGE_CODE_INCORRECT };
  return { valide: true };
}

/** Local time of the expiry as the French two-digit "HH:MM". */
export function heureExpiration(expireLe: string): string {
  return new Date(expireLe).toLocaleTimeString('fr-FR', { hour: '2-digit', minute: '2-digit' });
}

/** The WhatsApp message, line by line; asterisks are WhatsApp's bold markers. */
export function messageInvitation(application: string, invitation: Invitation, nomWifi: string, proprietaire: string): string {
  const wifi = nomWifi.trim() === '' ? "le réseau Wi-Fi de l'équipe" : nomWifi;
  return [
    "*KORVAL | Invitation à rejoindre l'équipe*",
    '',
    `Bonjour *${invitation.nom_complet}*,`,
    '',
    `Votre accès collaborateur à *${application}* est prêt.`,
    '',
    "*1. Rejoignez le Wi-Fi de l'équipe*",
    `Connectez votre appareil à ${wifi}. L'appareil maître doit être allumé et le partage local actif.`,
    '',
    '*2. Ouvrez votre invitation*',
    invitation.lien_local,
    `Code d'invitation : *${invitation.code}*`,
    `Valable jusqu'à *${heureExpiration(invitation.expire_le)}*, soit 15 minutes après sa génération.`,
    '',
    '*3. Connectez-vous à votre compte*',
    `Sur « Rejoindre l'équipe », saisissez le code d'invitation. Sur « Connexion collaborateur », utilisez votre identifiant *${invitation.identifiant}*, votre mot de passe et votre PIN personnel à six chiffres.`,
    '',
    `Si votre invitation a expiré, demandez-en une nouvelle à ${proprietaire}.`,
  ].join('\n');
}

/** The stored or pulled list as the screen reads it: objects carrying a text code, anything else dropped. */
export function lireInvitations(valeur: unknown): Invitation[] {
  if (!Array.isArray(valeur)) return [];
  return valeur.filter(
    (v): v is Invitation => !!v && typeof v === 'object' && !Array.isArray(v) && typeof (v as Invitation).code === 'string',
  );
}

/** Newest first, 30 at most: the 31st and older fall off. */
export function ajouterInvitation(liste: readonly Invitation[], invitation: Invitation): Invitation[] {
  return [invitation, ...liste].slice(0, MAX_INVITATIONS);
}

/** Every invitation with that code is consumed: a renewed code cannot be replayed through an older copy. */
export function consommer(liste: readonly Invitation[], code: string): Invitation[] {
  return liste.map((i) => (i.code === code ? { ...i, statut: 'consommee' } : i));
}
