import type { Page } from '@playwright/test';
import { expect } from './hote';
import { semerCompte } from './support/base.mjs';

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
 * Opens the app once so its database exists, writes an account (and optional event rows) straight into it and
 * signs it in: for roles the set-up cannot create.
 */
export async function ouvrirAvecCompte(page: Page, url: string, o: { role?: string; evenements?: object[] } = {}): Promise<void> {
  await page.goto(url);
  await expect(page.getByText('Chargement de KORVAL Festivo Pro...')).toHaveCount(0);
  await semerCompte(
    page,
    { id: 'compte-e2e', identifiant: 'Awa', nom_affiche: 'Awa', nom_complet: 'Awa Mbemba', role: o.role ?? 'proprietaire' },
    { evenements_devis: o.evenements ?? [] },
  );
  await page.reload();
  await expect(page.getByTestId('accueil')).toBeVisible();
}
