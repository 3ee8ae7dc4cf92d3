// Storing the organisation profile and its journal entry in one transaction: a profile that changed without its
// MAJ_PARAMETRES entry (or the reverse) would make the audit trail lie.
import { ajouterJournal } from '../data/journal/journal';
import { base, ecrireParametre } from '../data/store/base';
import type { Structure } from '../data/profil/structure';

export const CLE_STRUCTURE = 'structure';

export function stockerStructure(s: Structure, utilisateur: string): Promise<void> {
  return base().transaction('rw', ['parametres', 'journal'], async () => {
    await ecrireParametre(CLE_STRUCTURE, s);
    await ajouterJournal(utilisateur, 'MAJ_PARAMETRES', CLE_STRUCTURE, s.nomOrganisme);
  });
}
