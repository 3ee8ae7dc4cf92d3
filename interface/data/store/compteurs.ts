// Per-table record counts kept in `meta`, written in the very transaction that adds, changes or deletes records, so
// the dashboard's counts never need the tables themselves. A Dexie middleware sees every write of every module
// table (single saves, bulk writes, restores, clears), whoever issues it, and adds `meta` to the scope of any
// read-write transaction that touches one.
//
// A count is of the records outside training (`est_formation` not true), as the module lists show them. A count
// that cannot be followed (a partial range deleted) is removed: the next reader counts that table once, in a
// transaction of its own, and stores the figure again (so does a database made before the counts were kept). A
// whole table cleared, or a database just created, is known to hold nothing.
import Dexie, {
  type DBCore,
  type DBCoreMutateRequest,
  type DBCoreMutateResponse,
  type DBCoreTable,
  type DBCoreTransaction,
  type Middleware,
} from 'dexie';
import { TABLES_MODULES } from '../modules/index';
import type { Fiche } from '../modele/types';

export const TABLE_COMPTEURS = 'meta';
export const PREFIXE_COMPTEUR = 'comptage:';
export const cleCompteur = (table: string) => PREFIXE_COMPTEUR + table;

const suivies = new Set(TABLES_MODULES);
// DBCoreRangeType.Any: a const enum, not readable at run time under isolated modules.
const TOUTE_LA_TABLE = 3;

/** 1 for a record the counts include, 0 for none or a training record. */
export function compte(f: unknown): number {
  return f !== null && typeof f === 'object' && (f as Partial<Fiche>).est_formation !== true ? 1 : 0;
}

/**
 * How much a write changed the count: `avant[i]` was stored under the i-th key, `apres[i]` is what the write put
 * there (undefined for a deletion); the operations in `echecs` changed nothing.
 */
export function ecart(avant: readonly unknown[], apres: readonly unknown[], echecs: Readonly<Record<number, unknown>>): number {
  let d = 0;
  for (let i = 0; i < avant.length; i++) if (!(i in echecs)) d += compte(apres[i]) - compte(avant[i]);
  return d;
}

const valeurCompteur = (v: unknown): number | null => (typeof v === 'number' && Number.isInteger(v) && v >= 0 ? v : null);

// The running count of each table within one transaction: read once, then every write of that transaction updates
// it in memory and issues its put at once, so the requests (processed by IndexedDB in the order issued) leave the
// last value, whatever the interleaving of the writes' own reads. Null: unknown, nothing is written.
type Courants = Map<string, Promise<{ n: number | null }>>;
const parTransaction = new WeakMap<DBCoreTransaction, Courants>();

function courant(meta: DBCoreTable, trans: DBCoreTransaction, table: string): Promise<{ n: number | null }> {
  let m = parTransaction.get(trans);
  if (!m) parTransaction.set(trans, (m = new Map()));
  let c = m.get(table);
  if (!c) {
    c = meta.get({ trans, key: cleCompteur(table) }).then((l: { valeur?: unknown } | undefined) => ({
      n: valeurCompteur(l?.valeur),
    }));
    m.set(table, c);
  }
  return c;
}

function ecrire(meta: DBCoreTable, trans: DBCoreTransaction, table: string, n: number | null): Promise<unknown> {
  return n === null
    ? meta.mutate({ type: 'delete', trans, keys: [cleCompteur(table)] })
    : meta.mutate({ type: 'put', trans, values: [{ cle: cleCompteur(table), valeur: n }], keys: [cleCompteur(table)] });
}

function suivreTable(down: DBCoreTable, meta: DBCoreTable, table: string): DBCoreTable {
  const cle = down.schema.primaryKey;
  const apresEcriture = async (
    req: DBCoreMutateRequest,
    res: DBCoreMutateResponse,
    d: (c: { n: number | null }) => number | null,
  ): Promise<DBCoreMutateResponse> => {
    const c = await courant(meta, req.trans, table);
    c.n = d(c);
    await ecrire(meta, req.trans, table, c.n);
    return res;
  };
  return {
    ...down,
    mutate: async (req) => {
      if (req.type === 'deleteRange') {
        const res = await down.mutate(req);
        const entiere = req.range.type === TOUTE_LA_TABLE;
        return apresEcriture(req, res, () => (entiere ? 0 : null));
      }
      const cles = req.type === 'delete' ? req.keys : (req.keys ?? req.values.map((v) => cle.extractKey!(v)));
      // An add that finds its key taken fails, so only puts and deletions need what was there before.
      const avant: unknown[] = req.type === 'add' ? cles.map(() => undefined) : await down.getMany({ trans: req.trans, keys: cles });
      const res = await down.mutate(req);
      const apres = req.type === 'delete' ? cles.map(() => undefined) : req.values;
      const delta = ecart(avant, apres, res.failures ?? {});
      return apresEcriture(req, res, (c) => (c.n === null ? null : Math.max(0, c.n + delta)));
    },
  };
}

export const middlewareCompteurs: Middleware<DBCore> = {
  stack: 'dbcore',
  name: 'KorvalCompteurs',
  // Above the change signal (level 0), so the counts' own writes are signalled like any other; below the hooks.
  level: 1,
  create: (down) => ({
    ...down,
    transaction: (tables, mode, options) =>
      down.transaction(
        mode === 'readwrite' && tables.some((t) => suivies.has(t)) && !tables.includes(TABLE_COMPTEURS)
          ? [...tables, TABLE_COMPTEURS]
          : tables,
        mode,
        options,
      ),
    table: (nom) => {
      const t = down.table(nom);
      return suivies.has(nom) ? suivreTable(t, down.table(TABLE_COMPTEURS), nom) : t;
    },
  }),
};

/** For the database's creation: every table is known to hold nothing, so no count ever needs the table read. */
export function compteursInitiaux(): { cle: string; valeur: number }[] {
  return TABLES_MODULES.map((t) => ({ cle: cleCompteur(t), valeur: 0 }));
}

/** The count of one table, from `meta`; counted and stored once when it is not known. */
async function lireOuCompter(db: Dexie, table: string, connu: unknown): Promise<number> {
  const n = valeurCompteur(connu);
  if (n !== null) return n;
  return db.transaction('rw', [table, TABLE_COMPTEURS], async () => {
    // Counted inside the transaction that stores the figure, so no write can come between the two.
    const n = (await db.table(table).toArray()).reduce((s: number, f: unknown) => s + compte(f), 0);
    await db.table(TABLE_COMPTEURS).put({ cle: cleCompteur(table), valeur: n });
    return n;
  });
}

/** Records outside training, per table, read from the kept counts in one read of `meta`. */
export async function lireComptages(db: Dexie, tables: readonly string[]): Promise<Record<string, number>> {
  const lignes = await db.table<{ valeur?: unknown }>(TABLE_COMPTEURS).bulkGet(tables.map(cleCompteur));
  const comptes: Record<string, number> = {};
  for (let i = 0; i < tables.length; i++) comptes[tables[i]] = await lireOuCompter(db, tables[i], lignes[i]?.valeur);
  return comptes;
}
