// Every sentence the settings screen shows in its message line, kept beside the behaviour that produces it.
import { texteErreur } from '../host/detection';

export const MESSAGE_STRUCTURE_ENREGISTREE = 'Identité et préférences documentaires enregistrées.';
export const MESSAGE_VISUEL_IMPORTE = 'Visuel importé et activé pour vos documents A4.';
export const MESSAGE_IMAGE_ILLISIBLE = 'Impossible de charger ce fichier image.';
export const MESSAGE_RETOUR_MANUSCRIT = 'Retour au manuscrit activé : vos documents laissent un espace libre pour signature manuelle.';

/** A failed write must never read as a confirmation: the profile stays adopted for this page only. */
export function messageEchecEnregistrement(erreur: unknown): string {
  return `Enregistrement impossible : ${texteErreur(erreur)}`;
}

export function messageEchecExemples(action: 'generer' | 'effacer', erreur: unknown): string {
  const debut = action === 'generer' ? 'Génération des exemples impossible' : 'Effacement des exemples impossible';
  return `${debut} : ${texteErreur(erreur)}`;
}
