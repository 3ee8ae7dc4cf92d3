// Helpers shared by the backup and package end-to-end tests: the settings and team screens, and raw reads and edits of the
// page's own IndexedDB (the edits stand for a record changed on one device).
import type { Page } from '@playwright/test';
import { expect } from './hote';

export async function ouvrirParametres(page: Page): Promise<void> {
  await page.getByTestId('bouton-parametres').click();
  await expect(page.getByTestId('ecran-parametres')).toBeVisible();
}

export async function ouvrirEquipe(page: Page): Promise<void> {
  await page.getByRole('navigation', { name: 'Navigation principale' }).getByRole('button', { name: 'Équipe', exact: true }).click();
  await expect(page.getByTestId('ecran-equipe')).toBeVisible();
}

/**
 * The path named by "… Fichier enregistré dans : {chemin}" in a screen's message line (the settings' by default);
 * `autreQue` waits past a previous announcement of the same kind.
 */
export async function cheminAnnonce(
  page: Page,
  debut: string,
  { ligne = 'message-parametres', autreQue }: { ligne?: string; autreQue?: string } = {},
): Promise<string> {
  const message = page.getByTestId(ligne);
  let chemin = '';
  await expect
    .poll(
      async () => {
        const texte = (await message.textContent()) ?? '';
        const m = texte.includes(debut) ? /Fichier enregistré dans : (.+?)(?:Fermer)?$/.exec(texte) : null;
        chemin = m ? m[1].trim() : '';
        return chemin !== '' && chemin !== autreQue;
      },
      { timeout: 20_000 },
    )
    .toBe(true);
  return chemin;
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
