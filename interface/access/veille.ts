// Automatic locking: inactivity measured from the last pointer or key press, checked every 15 s, and a return
// from the background after the same limit. The collaborator's browser runs the same watch with 5 minutes.
export const LIMITE_PRINCIPAL_MS = 900_000;
export const LIMITE_COLLABORATEUR_MS = 300_000;
export const PERIODE_VERIFICATION_MS = 15_000;

export const RAISON_INACTIVITE = "Verrouillage automatique après 15 minutes d'inactivité.";
export const RAISON_ARRIERE_PLAN = 'Verrouillage automatique après 15 minutes en arrière-plan.';
export const MESSAGE_COLLAB_INACTIVITE = "Session Wi-Fi expirée après 5 minutes d'inactivité.";
export const MESSAGE_COLLAB_ARRIERE_PLAN = "Session Wi-Fi fermée après 5 minutes d'inactivité.";

export type CauseFin = 'inactivite' | 'arriere-plan';

export function inactiviteDepassee(maintenant: number, derniereActivite: number, limiteMs: number): boolean {
  return maintenant - derniereActivite >= limiteMs;
}

/** On becoming visible: true when the page stayed hidden at least the limit. */
export function retourTropTardif(maintenant: number, cacheDepuis: number | null, limiteMs: number): boolean {
  return cacheDepuis !== null && maintenant - cacheDepuis >= limiteMs;
}

export function texteFin(cause: CauseFin, collaborateur: boolean): string {
  if (collaborateur) return cause === 'inactivite' ? MESSAGE_COLLAB_INACTIVITE : MESSAGE_COLLAB_ARRIERE_PLAN;
  return cause === 'inactivite' ? RAISON_INACTIVITE : RAISON_ARRIERE_PLAN;
}
