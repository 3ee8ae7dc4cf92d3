import type { Page } from '@playwright/test';
import { expect } from './hote';

/** The real owner set-up, from a fresh device to the dashboard. */
export async function installerProprietaire(
  page: Page,
  url: string,
  options: { pin?: string; pays?: string; structure?: string } = {},
): Promise<void> {
  await page.goto(url);
  await expect(page.getByTestId('ecran-installation')).toBeVisible();
  await page.getByTestId('champ-pin').fill(options.pin ?? '123456');
  if (options.pays) await page.getByTestId('champ-pays').selectOption(options.pays);
  if (options.structure) {
    await page.getByRole('button', { name: 'Configurer ma structure' }).click();
    await page.getByLabel('Nom de votre structure').fill(options.structure);
  }
  await page.getByTestId('bouton-creer-proprietaire').click();
  await expect(page.getByTestId('accueil')).toBeVisible({ timeout: 20_000 });
}

/**
 * Opens the app once so its database exists, writes an account (and optional event rows) with the raw IndexedDB
 * API and signs it in: for roles the set-up cannot create.
 */
export async function ouvrirAvecCompte(
  page: Page,
  url: string,
  o: { role?: string; evenements?: object[] } = {},
): Promise<void> {
  await page.goto(url);
  await expect(page.getByText('Chargement de KORVAL Festivo Pro...')).toHaveCount(0);
  await page.evaluate(
    async ({ role, evenements }) => {
      const db = await new Promise<IDBDatabase>((ok, ko) => {
        const r = indexedDB.open('korval_com_korval_festivo');
        r.onsuccess = () => ok(r.result);
        r.onerror = () => ko(r.error);
      });
      await new Promise<void>((ok, ko) => {
        const tx = db.transaction(['comptes', 'evenements_devis'], 'readwrite');
        tx.objectStore('comptes').put({
          id: 'compte-e2e',
          identifiant: 'Awa',
          nom_affiche: 'Awa',
          nom_complet: 'Awa Mbemba',
          role,
          sel_hex: '00112233445566778899aabbccddeeff',
          pin_hash_hex: '0'.repeat(64),
          actif: true,
          cree_le: new Date().toISOString(),
        });
        for (const f of evenements) tx.objectStore('evenements_devis').put(f);
        tx.oncomplete = () => ok();
        tx.onerror = () => ko(tx.error);
      });
      db.close();
      sessionStorage.setItem('korval-session-uid', 'compte-e2e');
    },
    { role: o.role ?? 'proprietaire', evenements: o.evenements ?? [] },
  );
  await page.reload();
  await expect(page.getByTestId('accueil')).toBeVisible();
}
