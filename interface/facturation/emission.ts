// Who may issue an invoice or a credit note: the owner's device (it alone holds the sequences), outside training
// mode, under an account whose role may write.
import { droitsDuRole } from '../access/droits';

export const REFUS_COLLABORATEUR = "Les factures s'émettent sur l'appareil principal.";
export const REFUS_FORMATION = "Les factures ne s'émettent pas en mode formation.";
export const REFUS_DROITS = 'Votre rôle ne permet pas d’émettre une facture.';

/** Why issuing is refused here, or null when it is allowed. */
export function refusEmission(p: { collaborateur: boolean; formation: boolean; role: unknown }): string | null {
  if (p.collaborateur) return REFUS_COLLABORATEUR;
  if (p.formation) return REFUS_FORMATION;
  return droitsDuRole(p.role).peutEcrire ? null : REFUS_DROITS;
}
