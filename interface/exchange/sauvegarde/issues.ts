// What the backup window shows: the step running, and the sentence an outcome leaves in the window or on the
// settings screen. Shared by the page and the restore worker, so it imports nothing of either.
import type { ResultatRestauration } from './restauration';

export const MESSAGE_PHRASE_COURTE = 'La phrase secrète doit contenir au moins 6 caractères.';
export const MESSAGE_RESTAURATION_IMPOSSIBLE = 'Phrase secrète incorrecte ou fichier de sauvegarde invalide.';
export const MESSAGE_ECHEC_SAUVEGARDE = 'Échec de la sauvegarde.';

export type EtapeSauvegarde = 'lecture' | 'chiffrement' | 'ecriture' | 'dechiffrement' | 'restauration';

export const TEXTES_ETAPES: Record<EtapeSauvegarde, string> = {
  lecture: 'Lecture des données…',
  chiffrement: 'Dérivation de la clé (600 000 itérations) et chiffrement…',
  ecriture: 'Écriture du fichier…',
  dechiffrement: 'Dérivation de la clé (600 000 itérations) et déchiffrement…',
  restauration: 'Remplacement des fiches…',
};

/** `fenetre`: the window stays open with this sentence. `ecran`: the window closes, the screen shows the sentence. */
export type IssueSauvegarde = { ok: false; fenetre: string } | { ok: true; ecran: string; restauration?: ResultatRestauration };
