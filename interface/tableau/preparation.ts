// The first dashboard of a session computes its figures over every record (at 100,000 records, a few hundred
// milliseconds on a loaded two-core machine). The principal's tables are read ahead while the PIN is typed
// (data/store/lecture); this then computes the dashboard's figures over them, a slice at a time so the PIN face
// keeps answering, and the dashboard after sign-in finds them kept with the tables, as when it is shown again.
import { aujourdhui } from '../data/formats/dates';
import type { Fiche } from '../data/modele/types';
import { lireDate } from '../evenement/lecture';
import { parTranches } from '../kit/tranches';
import { sourceLocale } from '../workspace/source/sourceLocale';
import { alertesStock, aVenir, caisseDuMois, etapesDouzeMois, recouvrement, type TablesTableau } from './regles';
import { TABLES_TABLEAU, tablesTableau } from './tables';

function* etapes(t: TablesTableau, iso: string): Generator<void, unknown> {
  aVenir(t, iso);
  yield;
  recouvrement(t.evenements);
  yield;
  caisseDuMois(t.caisse, iso.slice(0, 7));
  yield;
  alertesStock(t.stocks);
  yield;
  return yield* etapesDouzeMois(t, iso);
}

/** The principal's dashboard figures computed ahead over its kept tables, outside training mode. */
export async function preparerTableauDuJour(maintenant?: Date): Promise<void> {
  // Read as the dashboard reads them (its record source's kept, ordered tables): the very arrays it will be given.
  // One table at a time with a pause between them: each is ordered once, and orders do not add up in one task.
  const source = sourceLocale('', false);
  const lues: Record<string, readonly Fiche[]> = {};
  for (const table of TABLES_TABLEAU) {
    lues[table] = await source.lireConsultation(table);
    await new Promise((ok) => setTimeout(ok, 0));
  }
  const iso = lireDate(aujourdhui(maintenant)) ?? '2000-01-01';
  await parTranches(etapes(tablesTableau(lues), iso)).resultat;
}
