import { execFileSync } from 'node:child_process';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import type { Page } from '@playwright/test';
import { test, expect } from './hote';
import { ouvrirAvecCompte } from './parcours';

const ARTEFACTS = join(import.meta.dirname, '..', 'test-results', 'dossier');

async function avecExemples(page: Page, url: string) {
  await ouvrirAvecCompte(page, url);
  await page.getByTestId('charger-exemples-accueil').click();
  await expect(page.getByTestId('total-enregistrements')).toHaveText('15');
}

async function chiffres(page: Page) {
  const ids = ['recette', 'couts', 'marge', 'cout-convive', 'encaisse', 'reste'];
  return Object.fromEntries(await Promise.all(ids.map(async (id) => [id, await page.getByTestId(`dossier-${id}`).textContent()])));
}

test('the event file of a sample event, from its sheet: figures, linked lines, their sheets and Back', async ({ page, hote }) => {
  await page.setViewportSize({ width: 1366, height: 768 });
  await avecExemples(page, hote.url);
  await page.getByTestId('acces-module1').click();
  await page.locator('tr', { hasText: 'EVE-2026-012' }).getByRole('button', { name: 'Ouvrir' }).click();
  await page.getByTestId('dossier-evenement').click();

  await expect(page.getByTestId('ecran-dossier')).toBeVisible();
  await expect(page.getByTestId('dossier-convives')).toHaveText('80');
  // 960 000 quoted; 280 000 kitchen + 48 000 staff + 340 000 purchases.
  expect(await chiffres(page)).toEqual({
    recette: '960 000 FCFA',
    couts: '668 000 FCFA',
    marge: '292 000 FCFA',
    'cout-convive': '8 350 FCFA',
    encaisse: '960 000 FCFA',
    reste: '0 FCFA',
  });
  await expect(page.getByTestId('dossier-rentabilite')).toContainText('30,4 %');
  await expect(page.getByTestId('dossier-regle')).toContainText('Les lignes « Annulée » sont affichées mais exclues des totaux');
  await expect(page.getByTestId('dossier-cuisine').locator('li')).toHaveCount(1);
  await expect(page.getByTestId('dossier-missions').locator('li')).toHaveCount(1);
  await expect(page.getByTestId('dossier-caisse').locator('li')).toHaveCount(2);
  mkdirSync(ARTEFACTS, { recursive: true });
  await page.screenshot({ path: join(ARTEFACTS, 'dossier-1366.png'), fullPage: true });

  // A linked line opens its own sheet; Back closes the sheet, then comes back to the same event file.
  await page.getByTestId('dossier-cuisine').getByRole('button').click();
  await expect(page.getByTestId('fiche-module2')).toContainText('Assortiment viennoiseries');
  await page.evaluate(() => window.dispatchEvent(new Event('korval-back')));
  await expect(page.getByTestId('fiche-module2')).toHaveCount(0);
  await page.evaluate(() => window.dispatchEvent(new Event('korval-back')));
  await expect(page.getByTestId('ecran-dossier')).toBeVisible();
  await expect(page.getByTestId('dossier-marge')).toHaveText('292 000 FCFA');

  // The file keeps what it read between openings: a change made on a linked sheet shows at once on coming back.
  await page.getByTestId('dossier-cuisine').getByRole('button').click();
  await page.getByTestId('fiche-module2').getByRole('button', { name: 'Modifier' }).click();
  await page.getByTestId('champ-quantite').fill('100');
  await page.getByTestId('bouton-enregistrer').click();
  await expect(page.getByTestId('champ-quantite')).toHaveCount(0);
  await expect(async () => {
    if (!(await page.getByTestId('ecran-dossier').isVisible())) await page.evaluate(() => window.dispatchEvent(new Event('korval-back')));
    await expect(page.getByTestId('ecran-dossier')).toBeVisible({ timeout: 500 });
  }).toPass({ timeout: 10_000 });
  // 100 portions at 3 500: 350 000 kitchen instead of 280 000.
  await expect(page.getByTestId('dossier-couts')).toHaveText('738 000 FCFA');
  await expect(page.getByTestId('dossier-marge')).toHaveText('222 000 FCFA');
});

test('from the dashboard: another sample event, its bilan PDF, and the phone layout', async ({ page, hote }) => {
  await page.setViewportSize({ width: 1920, height: 1080 });
  await avecExemples(page, hote.url);
  await page.getByTestId('ouvrir-dossier-accueil').click();
  await page.getByTestId('choix-evenement-dossier').selectOption({ label: 'EVE-2026-011 · 12/12/2026 · Famille Aubry & Delorme' });
  expect(await chiffres(page)).toEqual({
    recette: '3 000 000 FCFA',
    couts: '1 470 000 FCFA',
    marge: '1 530 000 FCFA',
    'cout-convive': '7 350 FCFA',
    encaisse: '1 800 000 FCFA',
    reste: '1 200 000 FCFA',
  });
  await page.screenshot({ path: join(ARTEFACTS, 'dossier-1920.png'), fullPage: true });

  await page.getByTestId('pdf-bilan').click();
  const message = page.getByTestId('message-dossier');
  await expect(message).toContainText('Fichier enregistré dans : ', { timeout: 30_000 });
  const chemin = /Fichier enregistré dans : (.*bilan-evenement-EVE-2026-011-\d{13}\.pdf) \(Portrait/.exec(
    (await message.textContent()) ?? '',
  )![1];
  expect(chemin.startsWith(join(hote.home, 'Documents'))).toBe(true);
  const pdf = execFileSync('pdftotext', ['-layout', chemin, '-'], { encoding: 'utf8' });
  expect(pdf).toContain("BILAN DE L'ÉVÉNEMENT");
  expect(pdf).toContain('Réf. : EVE-2026-011');
  expect(pdf).toMatch(/Marge brute\s+51,0 %\s+1 530 000 FCFA/);
  expect(pdf).toContain('Famille Aubry & Delorme');
  expect(pdf).toContain('A4 Portrait · Page 1 sur 1');
  execFileSync('pdftoppm', ['-png', '-r', '70', '-f', '1', '-l', '1', chemin, join(ARTEFACTS, 'bilan')]);

  // The viewer opens over the file; Back closes it and leaves the file in place.
  await page.getByTestId('apercu-bilan').click();
  await expect(page.getByTestId('visualiseur-a4-interne')).toBeVisible();
  await page.evaluate(() => window.dispatchEvent(new Event('korval-back')));
  await expect(page.getByTestId('visualiseur-a4-interne')).toHaveCount(0);
  await expect(page.getByTestId('ecran-dossier')).toBeVisible();

  await page.setViewportSize({ width: 390, height: 844 });
  await expect(page.getByTestId('pdf-bilan')).toHaveCount(0);
  await page.screenshot({ path: join(ARTEFACTS, 'dossier-390.png'), fullPage: true });
  const debordement = await page.evaluate(() => document.documentElement.scrollWidth - window.innerWidth);
  expect(debordement).toBeLessThanOrEqual(0);
});
