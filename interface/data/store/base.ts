// The principal's one IndexedDB database. Schema version 1 is the only version: it is created on first use and
// never migrated. Module tables take their index descriptions from the definitions (id, cree_le, est_exemple,
// est_formation, then the first four list columns). IndexedDB cannot index booleans: those indexes stay in the
// description (they document the stored shape) but nothing ever queries them; readers load a whole table and
// filter in memory, which the table sizes allow.
import Dexie, { type Table } from 'dexie';
import { MODULES } from '../modules/index';
import { IDENTIFIANT_STOCKE } from '../produit';
import type { DefinitionModule, EntreeJournal, LigneCle } from '../modele/types';
import { compteursInitiaux, middlewareCompteurs } from './compteurs';

export const NOM_BASE = 'korval_' + IDENTIFIANT_STOCKE.replace(/[^A-Za-z0-9]/g, '_');
export const VERSION_SCHEMA = 1;

export function descriptionIndexModule(def: DefinitionModule): string {
  const cles = ['id', 'cree_le', 'est_exemple', 'est_formation', ...def.colonnes.slice(0, 4)];
  return [...new Set(cles)].join(', ');
}

export function schemaBase(): Record<string, string> {
  const schema: Record<string, string> = {
    comptes: 'id, identifiant, role, actif',
    parametres: 'cle',
    journal: 'id, horodatage, action, cible',
    meta: 'cle',
    formation: 'id, apprenant_id, module_id, etat',
  };
  for (const def of MODULES) schema[def.table] = descriptionIndexModule(def);
  return schema;
}

export type Ligne = Record<string, unknown>;

let instance: Dexie | null = null;

/** The database, opened on first use. */
export function base(): Dexie {
  if (!instance) {
    instance = new Dexie(NOM_BASE);
    instance.version(VERSION_SCHEMA).stores(schemaBase());
    instance.use(middlewareCompteurs);
    instance.on('populate', (tx) => tx.table('meta').bulkPut(compteursInitiaux()));
  }
  return instance;
}

/** Closes the database so that the next call to base() opens it again (tests, restore). */
export function fermerBase(): void {
  instance?.close();
  instance = null;
}

export const tableJournal = (): Table<EntreeJournal, string> => base().table('journal');
export const tableMeta = (): Table<LigneCle, string> => base().table('meta');
export const tableParametres = (): Table<LigneCle, string> => base().table('parametres');

/** Every row of a table; callers filter and sort. */
export function lireTable<T = Ligne>(table: string): Promise<T[]> {
  return base().table<T>(table).toArray();
}

export async function lireParametre<T = unknown>(cle: string): Promise<T | undefined> {
  return (await tableParametres().get(cle))?.valeur as T | undefined;
}

export async function ecrireParametre(cle: string, valeur: unknown): Promise<void> {
  await tableParametres().put({ cle, valeur });
}

export async function lireMeta<T = unknown>(cle: string): Promise<T | undefined> {
  return (await tableMeta().get(cle))?.valeur as T | undefined;
}

export async function ecrireMeta(cle: string, valeur: unknown): Promise<void> {
  await tableMeta().put({ cle, valeur });
}

export function lireComptes<T = Ligne>(): Promise<T[]> {
  return lireTable<T>('comptes');
}
