import type { Droits } from '../../access/droits';
import type { CleEcran } from './types';

/**
 * Team, audit and settings are refused silently to accounts without the right, and always to a collaborator's
 * browser: those screens act on the principal's own device.
 */
export function ecranAutorise(ecran: CleEcran, droits: Droits, collaborateur: boolean): boolean {
  switch (ecran) {
    case 'equipe':
      return !collaborateur && droits.peutGererEquipe;
    case 'journal':
      return !collaborateur && droits.peutVoirAudit;
    case 'parametres':
      return !collaborateur && droits.peutGererParametres;
    default:
      return true;
  }
}
