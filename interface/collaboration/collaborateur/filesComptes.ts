// One offline queue per account on a shared browser. A change is sent only under the session of the account that
// made it: a queue waits on the phone, whoever signs in meanwhile, until its own account signs in again or someone
// abandons it on purpose. Entries of the former single queue have no known writer; they are kept apart and leave
// only when the person who signs in claims them.
import type { MutationCollaboration } from '../../exchange/conflits/resolution';
import { lireFile } from './regles';

/** The former single queue: its writer was never recorded. */
export const CLE_FILE_ANONYME = 'korval-wifi-offline-queue';
export const PREFIXE_FILE_COMPTE = 'korval-wifi-offline-queue:';

export const cleFileCompte = (compteId: string) => PREFIXE_FILE_COMPTE + compteId;

/** Who wrote a queue, as the join screen names them once they are signed out. */
export interface AuteurFile {
  id: string;
  nom: string;
}

export interface EntreeFile {
  auteur: AuteurFile;
  file: MutationCollaboration[];
}

/** A queue waiting on this browser; `auteur` null for the entries of unknown writer. */
export interface FileEnAttente {
  auteur: AuteurFile | null;
  nombre: number;
}

function estObjet(v: unknown): v is Record<string, unknown> {
  return !!v && typeof v === 'object' && !Array.isArray(v);
}

/**
 * An account's stored queue, or null when the value is not one. The id inside must match the key's: a value copied
 * under another account's key is not that account's to send.
 */
export function lireEntree(compteId: string, brut: string | null): EntreeFile | null {
  if (brut === null) return null;
  let v: unknown;
  try {
    v = JSON.parse(brut);
  } catch {
    return null;
  }
  if (!estObjet(v) || !estObjet(v.auteur) || v.auteur.id !== compteId || !Array.isArray(v.file)) return null;
  const nom = typeof v.auteur.nom === 'string' && v.auteur.nom.trim() !== '' ? v.auteur.nom : compteId;
  return { auteur: { id: compteId, nom }, file: lireFile(JSON.stringify(v.file)) };
}

export function ecrireEntree(e: EntreeFile): string {
  return JSON.stringify(e);
}

/** Oldest first: the unclaimed ones, then by name. */
export function trierAttentes(attentes: readonly FileEnAttente[]): FileEnAttente[] {
  return attentes
    .filter((a) => a.nombre > 0)
    .sort((a, b) => (a.auteur ? 1 : 0) - (b.auteur ? 1 : 0) || (a.auteur?.nom ?? '').localeCompare(b.auteur?.nom ?? '', 'fr'));
}

/** The claimed entries first, since they were written before any keyed queue existed; one copy of each operation. */
export function fusionnerFiles(
  anciennes: readonly MutationCollaboration[],
  recentes: readonly MutationCollaboration[],
): MutationCollaboration[] {
  const recents = new Set(recentes.map((m) => m.op_uuid));
  return [...anciennes.filter((m) => !recents.has(m.op_uuid)), ...recentes];
}

const modifications = (n: number) => (n > 1 ? `${n} modifications` : '1 modification');

export const TEXTES_ATTENTE = {
  titre: 'Modifications en attente sur ce téléphone',
  abandonner: 'Abandonner…',
  confirmerAbandon: 'Abandonner définitivement',
  annuler: 'Garder',
  reclamer: 'Ce sont les miennes',
  confirmerReclamation: 'Les envoyer sous mon compte',
} as const;

/** The sentence for one waiting queue. */
export function texteAttente(a: FileEnAttente): string {
  const n = modifications(a.nombre);
  if (a.nombre > 1) {
    return a.auteur
      ? `${n} de ${a.auteur.nom} attendent sur ce téléphone. Elles partiront à sa prochaine connexion ici ; si son accès a été révoqué, elles restent jusqu'à ce que vous les abandonniez.`
      : `${n} d'auteur inconnu attendent sur ce téléphone. Elles ne partiront que si la personne qui les a faites les reprend avant de se connecter.`;
  }
  return a.auteur
    ? `${n} de ${a.auteur.nom} attend sur ce téléphone. Elle partira à sa prochaine connexion ici ; si son accès a été révoqué, elle reste jusqu'à ce que vous l'abandonniez.`
    : `${n} d'auteur inconnu attend sur ce téléphone. Elle ne partira que si la personne qui l'a faite la reprend avant de se connecter.`;
}

/** Once claimed on the join screen, before the sign-in that takes them. */
export function texteReclamee(a: FileEnAttente): string {
  return a.nombre > 1
    ? `${a.nombre} modifications d'auteur inconnu reprises : elles partiront sous le compte qui se connecte maintenant.`
    : "1 modification d'auteur inconnu reprise : elle partira sous le compte qui se connecte maintenant.";
}

export function texteConfirmationAbandon(a: FileEnAttente): string {
  const de = a.auteur ? `de ${a.auteur.nom}` : "d'auteur inconnu";
  return `Abandonner ${a.nombre > 1 ? `les ${a.nombre} modifications` : 'la modification'} ${de} ? ${a.nombre > 1 ? 'Elles ne seront jamais envoyées' : 'Elle ne sera jamais envoyée'} à l'appareil maître.`;
}

export function texteConfirmationReclamation(a: FileEnAttente): string {
  return `${a.nombre > 1 ? `Les ${a.nombre} modifications` : 'La modification'} d'auteur inconnu ${a.nombre > 1 ? 'partiront' : 'partira'} sous le compte avec lequel vous allez vous connecter, en votre nom dans le journal. Confirmez seulement si vous ${a.nombre > 1 ? 'les avez faites' : "l'avez faite"}.`;
}
