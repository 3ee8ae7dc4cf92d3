// What the backup window shows: the step running, and the sentence an outcome leaves in the window or on the
// settings screen. Shared by the page and the restore worker, so it imports nothing of either.
import type { ResultatRestauration } from './restauration';

export const MESSAGE_PHRASE_COURTE = 'La phrase secrète doit contenir au moins 6 caractères.';
export const MESSAGE_RESTAURATION_IMPOSSIBLE = 'Phrase secrète incorrecte ou fichier de sauvegarde invalide.';
export const MESSAGE_ECHEC_SAUVEGARDE = 'Échec de la sauvegarde.';
export const MESSAGE_SAUVEGARDE_TROP_GRANDE =
  "Sauvegarde impossible : les données sont trop volumineuses pour un seul fichier sur cet appareil. Aucun fichier n'a été écrit.";
export const MESSAGE_ITERATIONS_REFUSEES =
  "Fichier de sauvegarde refusé : il demande un nombre d'itérations de dérivation autre que les 600 000 de ce " +
  "format. Aucune donnée n'a été modifiée.";
export const messageLectureImpossible = (cause: string) =>
  `Lecture du fichier de sauvegarde impossible (${cause}) : aucune donnée n'a été modifiée.`;
export const MESSAGE_RESTAURATION_ANNULEE = "Restauration annulée : aucune donnée n'a été modifiée.";
export const MESSAGE_RESTAURATION_MUETTE =
  "La restauration ne répondait plus et a été interrompue : aucune donnée n'a été modifiée. " +
  'Vous pouvez réessayer ou fermer la fenêtre.';
/** A stop that came once the new data was already written: the restore stands, and says so. */
export const MESSAGE_RESTAURATION_DEJA_FAITE = 'Sauvegarde restaurée : elle était déjà enregistrée quand la restauration a été arrêtée.';

export type EtapeSauvegarde = 'securite' | 'lecture' | 'chiffrement' | 'ecriture' | 'dechiffrement' | 'restauration';

/** The step running and, when it can be counted (reading a file, replacing the records), the share done, 0 to 1. */
export type SurEtape = (e: EtapeSauvegarde, part?: number) => void;

export const TEXTES_ETAPES: Record<EtapeSauvegarde, string> = {
  securite: 'Copie de sécurité des données actuelles…',
  lecture: 'Lecture des données…',
  chiffrement: 'Dérivation de la clé (600 000 itérations) et chiffrement…',
  ecriture: 'Écriture du fichier…',
  dechiffrement: 'Dérivation de la clé (600 000 itérations) et déchiffrement…',
  restauration: 'Remplacement des fiches…',
};

/** `fenetre`: the window stays open with this sentence. `ecran`: the window closes, the screen shows the sentence. */
export type IssueSauvegarde = { ok: false; fenetre: string } | { ok: true; ecran: string; restauration?: ResultatRestauration };
