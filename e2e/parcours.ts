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
