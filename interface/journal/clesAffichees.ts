// Reads the display keys of the records the shown entries name, one read per module table.
import { base } from '../data/store/base';
import type { EntreeJournal } from '../data/modele/types';
import { cibleFiche, cleAffichee } from './affichage';

export async function lireClesAffichees(entrees: readonly EntreeJournal[]): Promise<Record<string, string>> {
  const parTable = new Map<string, { cibles: string[]; ids: string[]; module: NonNullable<ReturnType<typeof cibleFiche>>['module'] }>();
  for (const e of entrees) {
    const f = cibleFiche(e.cible);
    if (!f) continue;
    const groupe = parTable.get(f.module.table) ?? { cibles: [], ids: [], module: f.module };
    groupe.cibles.push(e.cible);
    groupe.ids.push(f.id);
    parTable.set(f.module.table, groupe);
  }
  const cles: Record<string, string> = {};
  for (const [table, g] of parTable) {
    const fiches = (await base().table(table).bulkGet(g.ids)) as (Record<string, unknown> | undefined)[];
    fiches.forEach((fiche, i) => {
      const cle = cleAffichee(g.module, fiche);
      if (cle) cles[g.cibles[i]] = cle;
    });
  }
  return cles;
}
