// The tables the dashboard reads and the records it counts in them, shared by the dashboard and by its preparation
// during sign-in: both derive from the same arrays, so what one has computed the other finds kept.
import { fichesPourIndicateurs } from '../data/modele/indicateurs';
import type { Fiche } from '../data/modele/types';
import { module1, module2, module3, module4, module5 } from '../data/modules/index';
import { parIdentite } from '../kit/parIdentite';
import type { TablesTableau } from './regles';

export const TABLES_TABLEAU: readonly string[] = [module1.table, module2.table, module3.table, module4.table, module5.table];

const AUCUNE: readonly Fiche[] = [];
// The same kept table gives the same records to count, so that the rules find what they kept with it.
const aCompter = parIdentite((fiches: readonly Fiche[]) => fichesPourIndicateurs(fiches) as readonly Fiche[]);

/** The records the module indicators count (samples only when nothing else is there), per rule table. */
export function tablesTableau(lues: Readonly<Record<string, readonly Fiche[] | undefined>>): TablesTableau {
  const lire = (table: string) => aCompter(lues[table] ?? AUCUNE);
  return {
    evenements: lire(module1.table),
    cuisine: lire(module2.table),
    stocks: lire(module3.table),
    missions: lire(module4.table),
    caisse: lire(module5.table),
  };
}
