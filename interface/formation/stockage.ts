// Training results and training records in the device's own database.
import { base, lireTable } from '../data/store/base';
import type { DefinitionModule, Fiche } from '../data/modele/types';
import { resultatsDeLApprenant, type ResultatFormation } from './notation';

const TABLE_RESULTATS = 'formation';

export async function lireResultats(apprenant: string): Promise<Record<string, ResultatFormation>> {
  return resultatsDeLApprenant(await lireTable(TABLE_RESULTATS), apprenant);
}

/** Replaces the learner's row for the module. */
export async function ecrireResultat(ligne: ResultatFormation): Promise<void> {
  await base().table(TABLE_RESULTATS).put(ligne);
}

/** Training records per module id. */
export async function compterFichesFormation(modules: readonly DefinitionModule[]): Promise<Record<string, number>> {
  const comptes: Record<string, number> = {};
  for (const def of modules) comptes[def.id] = (await lireTable<Fiche>(def.table)).filter((f) => f.est_formation === true).length;
  return comptes;
}
