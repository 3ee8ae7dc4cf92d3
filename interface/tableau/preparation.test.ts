// The figures prepared during sign-in must be computed over the very tables the dashboard is then given, or the
// preparation is lost work and the first dashboard pays again.
import Dexie from 'dexie';
import { beforeEach, expect, it } from 'vitest';
import { module1, module2, module5 } from '../data/modules/index';
import { fermerBase, NOM_BASE } from '../data/store/base';
import { enregistrerFiche } from '../data/store/fiches';
import { garderTablesModules } from '../data/store/lecture';
import { sourceLocale } from '../workspace/source/sourceLocale';
import { preparerTableauDuJour } from './preparation';
import { etapesDouzeMois } from './regles';
import { TABLES_TABLEAU, tablesTableau } from './tables';

const AUJOURDHUI = new Date('2026-12-13T08:00:00');

beforeEach(async () => {
  fermerBase();
  await Dexie.delete(NOM_BASE);
  await enregistrerFiche(module1.table, { id: 'e', numero_evenement: 'E1', date_evenement: '14/12/2026', montant_total: 900_000 }, 'u');
  await enregistrerFiche(module2.table, { id: 'c', numero_evenement: 'E1', date_preparation: '14/12/2026', montant_total: 1 }, 'u');
  await enregistrerFiche(module5.table, { id: 'm', numero_evenement: 'E1', date_mvt: '01/12/2026', montant_mvt: 2 }, 'u');
});

const tablesDuTableau = async () => {
  const source = sourceLocale('u', false);
  return tablesTableau(Object.fromEntries(await Promise.all(TABLES_TABLEAU.map(async (t) => [t, await source.lireConsultation(t)]))));
};

it('leaves the twelve months computed for the tables the dashboard reads next, until one of them changes', async () => {
  await garderTablesModules();
  expect(etapesDouzeMois(await tablesDuTableau(), '2026-12-13').next().done).toBe(false);
  await preparerTableauDuJour(AUJOURDHUI);
  const pretes = etapesDouzeMois(await tablesDuTableau(), '2026-12-13').next();
  expect(pretes.done).toBe(true);
  expect(pretes.value?.mois[11]).toMatchObject({ mois: '2026-12', recette: 900_000, evenements: 1 });
  await enregistrerFiche(module5.table, { id: 'm', montant_mvt: 3 }, 'u');
  expect(etapesDouzeMois(await tablesDuTableau(), '2026-12-13').next().done).toBe(false);
});
