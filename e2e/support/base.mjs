// The page's own IndexedDB, written and read with the bare API, as an earlier session or another device would have
// left it: how the end-to-end suites and the benchmarks fill a device at once and look at what the interface stored.
// Every function runs in the page, on a database the interface has already opened once.

/** @typedef {import('@playwright/test').Page} Page */
/** @typedef {Record<string, unknown> & { id: string }} Fiche */

export const NOM_BASE = 'korval_com_korval_festivo';

/**
 * What every stored record carries besides its fields: first version, neither a sample nor a training record.
 * @param {string} id
 * @param {string} horodatage creation and last change, ISO 8601
 */
export function enveloppe(id, horodatage) {
  return {
    id,
    op_uuid: `op-${id}`,
    version_enregistrement: 1,
    cree_le: horodatage,
    modifie_le: horodatage,
    est_exemple: false,
    est_formation: false,
  };
}

/**
 * Puts rows, by table, into the page's database in one transaction, forgetting the counts kept for those tables.
 * @param {Page} page
 * @param {Record<string, object[]>} tables
 * @returns {Promise<void>}
 */
export function ecrireTables(page, tables) {
  return page.evaluate(
    async ({ nom, tables }) => {
      const db = /** @type {IDBDatabase} */ (
        await new Promise((ok, ko) => {
          const r = indexedDB.open(nom);
          r.onsuccess = () => ok(r.result);
          r.onerror = () => ko(r.error);
        })
      );
      await new Promise((ok, ko) => {
        const tx = db.transaction([...new Set([...Object.keys(tables), 'meta'])], 'readwrite');
        for (const [table, lignes] of Object.entries(tables)) {
          for (const l of lignes) tx.objectStore(table).put(l);
          // Written past the interface, as an earlier version would have: the record counts it keeps for this
          // table no longer hold, so it counts the table again.
          if (table !== 'meta') tx.objectStore('meta').delete(`comptage:${table}`);
        }
        tx.oncomplete = () => ok(undefined);
        tx.onerror = () => ko(tx.error);
      });
      db.close();
    },
    { nom: NOM_BASE, tables },
  );
}

/**
 * Writes an account, with the rows of `tables`, and signs it in for this tab: for roles the set-up cannot create,
 * or for a device filled at once. Its PIN is unknown; the interface takes the account on the next load.
 * @param {Page} page
 * @param {{ id: string, identifiant: string, nom_affiche: string, nom_complet: string, role: string }} compte
 * @param {Record<string, object[]>} [tables]
 * @returns {Promise<void>}
 */
export async function semerCompte(page, compte, tables = {}) {
  const complet = {
    ...compte,
    sel_hex: '00112233445566778899aabbccddeeff',
    pin_hash_hex: '0'.repeat(64),
    actif: true,
    cree_le: new Date().toISOString(),
  };
  await ecrireTables(page, { comptes: [complet], ...tables });
  await page.evaluate((id) => sessionStorage.setItem('korval-session-uid', id), compte.id);
}

/**
 * Every record of a table, by id.
 * @param {Page} page
 * @param {string} table
 * @returns {Promise<Fiche[]>}
 */
export function lireTable(page, table) {
  return page.evaluate(
    async ({ nom, table }) => {
      const db = /** @type {IDBDatabase} */ (
        await new Promise((ok, ko) => {
          const r = indexedDB.open(nom);
          r.onsuccess = () => ok(r.result);
          r.onerror = () => ko(r.error);
        })
      );
      const lignes = /** @type {Fiche[]} */ (
        await new Promise((ok, ko) => {
          const g = db.transaction(table).objectStore(table).getAll();
          g.onsuccess = () => ok(g.result);
          g.onerror = () => ko(g.error);
        })
      );
      db.close();
      return lignes.sort((a, b) => (a.id < b.id ? -1 : 1));
    },
    { nom: NOM_BASE, table },
  );
}

/**
 * A record edited on this device: new values, next version, new operation, changed now.
 * @param {Page} page
 * @param {string} table
 * @param {string} id
 * @param {Record<string, unknown>} valeurs
 * @returns {Promise<void>}
 */
export function modifierFiche(page, table, id, valeurs) {
  return page.evaluate(
    async ({ nom, table, id, valeurs }) => {
      const db = /** @type {IDBDatabase} */ (
        await new Promise((ok, ko) => {
          const r = indexedDB.open(nom);
          r.onsuccess = () => ok(r.result);
          r.onerror = () => ko(r.error);
        })
      );
      await new Promise((ok, ko) => {
        const tx = db.transaction(table, 'readwrite');
        const s = tx.objectStore(table);
        const g = s.get(id);
        g.onsuccess = () => {
          const f = g.result;
          s.put({
            ...f,
            ...valeurs,
            version_enregistrement: Number(f.version_enregistrement) + 1,
            op_uuid: `op-${Math.random()}`,
            modifie_le: new Date().toISOString(),
          });
        };
        tx.oncomplete = () => ok(undefined);
        tx.onerror = () => ko(tx.error);
      });
      db.close();
    },
    { nom: NOM_BASE, table, id, valeurs },
  );
}
