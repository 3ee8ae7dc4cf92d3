// What each workspace action needs, and the sentence shown when the role lacks it. Actions check at their start,
// whether or not their button is shown, so a stale or forged click changes nothing.
export const REFUS_CREATION = "Rôle Lecteur : la création d'enregistrements n'est pas autorisée.";
export const REFUS_MODIFICATION = "Rôle Lecteur : la modification n'est pas autorisée.";
export const REFUS_ENREGISTREMENT = 'Rôle Lecteur : enregistrement refusé (lecture seule).';
export const REFUS_CREATION_RAPIDE = 'Rôle Lecteur : création refusée.';
export const REFUS_SUPPRESSION = "Votre rôle ne permet pas la suppression d'enregistrements.";
