import type { Droits } from '../../access/droits';
import { descripteur, type CleEcran, type DescripteurEcran } from '../ecrans/descripteurs';

/**
 * A screen that needs a right is refused silently to accounts without it, and always to a collaborator's browser:
 * those screens act on the principal's own device.
 */
export function ecranAutorise(ecran: CleEcran | DescripteurEcran, droits: Droits, collaborateur: boolean): boolean {
  const d = typeof ecran === 'string' ? descripteur(ecran) : ecran;
  return d.droit === undefined || (!collaborateur && droits[d.droit]);
}
