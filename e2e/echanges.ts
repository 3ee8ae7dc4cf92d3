// Helpers shared by the backup and package end-to-end tests: the settings screen, and raw reads and edits of the
// page's own IndexedDB (the edits stand for a record changed on one device).
import type { Page } from '@playwright/test';
import { expect } from './hote';

export async function ouvrirParametres(page: Page): Promise<void> {
  await page.getByTestId('bouton-parametres').click();
  await expect(page.getByTestId('ecran-parametres')).toBeVisible();
}

/** The path named by "… Fichier enregistré dans : {chemin}" in the settings message line. */
export async function cheminAnnonce(page: Page, debut: string): Promise<string> {
  const message = page.getByTestId('message-parametres');
  await expect(message).toContainText(debut, { timeout: 20_000 });
  const texte = (await message.locator('span').textContent()) ?? '';
  const m = /Fichier enregistré dans : (.+)$/.exec(texte);
  expect(m, texte).not.toBeNull();
  return m![1];
}

type Fiche = Record<string, unknown> & { id: string };

/** Every record of a table, by id. */
export function lireTable(page: Page, table: string): Promise<Fiche[]> {
  return page.evaluate(async (t) => {
    const db = await new Promise<IDBDatabase>((ok, ko) => {
      const r = indexedDB.open('korval_com_korval_festivo');
      r.onsuccess = () => ok(r.result);
      r.onerror = () => ko(r.error);
    });
    const lignes = await new Promise<Fiche[]>((ok, ko) => {
      const g = db.transaction(t).objectStore(t).getAll();
      g.onsuccess = () => ok(g.result as Fiche[]);
      g.onerror = () => ko(g.error);
    });
    db.close();
    return lignes.sort((a, b) => (a.id < b.id ? -1 : 1));
  }, table);
}

/** A record edited on this device: new values, next version, new operation, changed now. */
export function modifierFiche(page: Page, table: string, id: string, valeurs: Record<string, unknown>): Promise<void> {
  return page.evaluate(
    async ({ t, id, valeurs }) => {
      const db = await new Promise<IDBDatabase>((ok, ko) => {
        const r = indexedDB.open('korval_com_korval_festivo');
        r.onsuccess = () => ok(r.result);
        r.onerror = () => ko(r.error);
      });
      await new Promise<void>((ok, ko) => {
        const tx = db.transaction(t, 'readwrite');
        const s = tx.objectStore(t);
        const g = s.get(id);
        g.onsuccess = () => {
          const f = g.result as Record<string, unknown>;
          s.put({ ...f, ...valeurs, version_enregistrement: Number(f.version_enregistrement) + 1, op_uuid: `op-${Math.random()}`, modifie_le: new Date().toISOString() });
        };
        tx.oncomplete = () => ok();
        tx.onerror = () => ko(tx.error);
      });
      db.close();
    },
    { t: table, id, valeurs },
  );
}
