// Sample records of the five modules ("ex-module1-1" … "ex-module5-3") and their selective erasure. Both run in
// one transaction over the module tables and `journal`, so a failure leaves neither half a set nor a stray entry.
import { ajouterJournal } from '../journal/journal';
import { MODULES, TABLES_MODULES } from '../modules/index';
import { recalculer } from '../modele/valeurs';
import type { Fiche } from '../modele/types';
import { base } from './base';

/** Writes the samples that are missing (outside training mode, whatever the current mode); returns how many. */
export function genererExemples(utilisateur: string): Promise<number> {
  const maintenant = new Date().toISOString();
  return base().transaction('rw', [...TABLES_MODULES, 'journal'], async () => {
    let ecrits = 0;
    for (const def of MODULES) {
      const table = base().table<Fiche, string>(def.table);
      for (const [i, exemple] of def.exemples.entries()) {
        const id = `ex-${def.id}-${i + 1}`;
        if ((await table.get(id)) !== undefined) continue;
        await table.put({
          ...recalculer(def, exemple),
          id,
          op_uuid: `op-${id}`,
          version_enregistrement: 1,
          cree_le: maintenant,
          modifie_le: maintenant,
          est_exemple: true,
          est_formation: false,
        });
        ecrits++;
      }
    }
    await ajouterJournal(utilisateur, 'GENERATION_EXEMPLES', 'tous_modules', `nb=${ecrits}`);
    return ecrits;
  });
}

/** Deletes every record whose `est_exemple` is exactly true (edited samples carry false and stay); no tombstone. */
export function effacerExemples(utilisateur: string): Promise<number> {
  return base().transaction('rw', [...TABLES_MODULES, 'journal'], async () => {
    let effaces = 0;
    for (const nom of TABLES_MODULES) {
      const table = base().table<Fiche, string>(nom);
      const ids = (await table.toArray()).filter((f) => f.est_exemple === true).map((f) => f.id);
      await table.bulkDelete(ids);
      effaces += ids.length;
    }
    await ajouterJournal(utilisateur, 'EFFACEMENT_EXEMPLES', 'tous_modules', `nb=${effaces}`);
    return effaces;
  });
}

/** Messages of the settings screen's sample buttons. */
export const messageExemplesCrees = (n: number) => `${n} exemples créés.`;
export const messageExemplesSupprimes = (n: number) => `${n} exemples supprimés (vos fiches réelles sont préservées).`;

// The dashboard shows the sample button beside the per-module counts; both come from here.
export { compterParModule } from './lecture';
