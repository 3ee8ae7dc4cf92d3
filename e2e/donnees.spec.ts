import type { Page } from '@playwright/test';
import { test, expect } from './hote';
import { installerProprietaire } from './parcours';
import { ecrireTables, lireTable } from './support/base.mjs';
import { ARGUMENT_HOTE_LAN, HOTE_LAN, optionsLancement } from './support/chromium.mjs';

/** The owner is created through the real set-up, so the journal starts with its INITIALISATION entry. */
const ouvrirEnProprietaire = (page: Page, url: string) => installerProprietaire(page, url);

test('samples load from the dashboard, are counted and journalled in an intact chain', async ({ page, hote }) => {
  await ouvrirEnProprietaire(page, hote.url);
  await expect(page.getByTestId('total-enregistrements')).toHaveText('0');

  await page.getByTestId('charger-exemples-accueil').click();
  await expect(page.getByTestId('total-enregistrements')).toHaveText('15');
  await expect(page.getByTestId('charger-exemples-accueil')).toHaveCount(0);
  for (const id of ['module1', 'module2', 'module3', 'module4', 'module5'])
    await expect(page.getByTestId(`acces-${id}`).locator('.korval-badge')).toHaveText('3');

  // The stored records carry their computed values and boolean flags as written by the real store.
  const evenement = (await lireTable(page, 'evenements_devis')).find((f) => f.id === 'ex-module1-1');
  expect(evenement).toMatchObject({ montant_total: 3000000, reste_a_payer: 1200000, est_exemple: true, est_formation: false });

  await page.getByRole('button', { name: 'Audit', exact: true }).first().click();
  const ecran = page.getByTestId('ecran-journal');
  await expect(ecran.getByRole('heading', { name: "Journal d'audit chaîné (SHA-256)" })).toBeVisible();
  const lignes = ecran.locator('tbody tr');
  // Newest first: the sample loading above the set-up entry.
  await expect(lignes).toHaveCount(2);
  await expect(lignes.nth(1)).toContainText('INITIALISATION');
  await expect(lignes.first()).toContainText('GENERATION_EXEMPLES');
  await expect(lignes.first()).toContainText('tous_modules');
  await expect(lignes.first().locator('td').first()).toHaveText(/^\d{2}\/\d{2}\/\d{4} \d{2}:\d{2}:\d{2}$/);

  await page.getByTestId('btn-verifier-journal').click();
  await expect(page.getByTestId('resultat-journal')).toHaveText('Chaîne SHA-256 intacte (2 entrées).');
});

test('a tampered journal entry is reported at its index', async ({ page, hote }) => {
  await ouvrirEnProprietaire(page, hote.url);
  await page.getByTestId('charger-exemples-accueil').click();
  await expect(page.getByTestId('total-enregistrements')).toHaveText('15');
  const cible = (await lireTable(page, 'journal')).find((e) => e.action === 'GENERATION_EXEMPLES');
  await ecrireTables(page, { journal: [{ ...cible, details: 'nb=16' }] });
  await page.getByRole('button', { name: 'Audit', exact: true }).first().click();
  await page.getByTestId('btn-verifier-journal').click();
  await expect(page.getByTestId('resultat-journal')).toHaveText("Anomalie détectée à l'index 1.");
});

// A staff browser on http://<LAN address>/ has no crypto.subtle nor crypto.randomUUID: the same store must work.
// Chromium maps the name to loopback, so nothing leaves the machine.
test('on a plain-HTTP LAN address, samples and the journal check work without WebCrypto', async ({ playwright, hote }) => {
  const navigateur = await playwright.chromium.launch(optionsLancement([ARGUMENT_HOTE_LAN]));
  try {
    const page = await navigateur.newPage();
    const url = hote.url.replace('127.0.0.1', HOTE_LAN);
    await page.goto(url);
    expect(await page.evaluate(() => [isSecureContext, typeof crypto.subtle, typeof crypto.randomUUID])).toEqual([
      false,
      'undefined',
      'undefined',
    ]);
    await ouvrirEnProprietaire(page, url);
    await page.getByTestId('charger-exemples-accueil').click();
    await expect(page.getByTestId('total-enregistrements')).toHaveText('15');
    await page.getByRole('button', { name: 'Audit', exact: true }).first().click();
    await page.getByTestId('btn-verifier-journal').click();
    await expect(page.getByTestId('resultat-journal')).toHaveText('Chaîne SHA-256 intacte (2 entrées).');
  } finally {
    await navigateur.close();
  }
});
