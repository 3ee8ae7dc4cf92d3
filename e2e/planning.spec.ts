import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { test, expect } from './hote';
import { ouvrirAvecCompte } from './parcours';
import { enveloppe } from './support/base.mjs';

const ARTEFACTS = join(import.meta.dirname, '..', 'test-results', 'planning');

function evenement(id: string, numero: string, date: unknown, statut = 'Confirmé') {
  const t = new Date().toISOString();
  return {
    ...enveloppe(id, t),
    numero_evenement: numero,
    type_evenement: 'Mariage',
    client_nom: `Client ${numero}`,
    date_evenement: date,
    statut,
  };
}

test('the month shows the sample events, preparations and missions on their days; items open their sheets', async ({ page, hote }) => {
  await page.clock.setFixedTime(new Date('2026-12-13T10:00:00'));
  await page.setViewportSize({ width: 1366, height: 768 });
  await ouvrirAvecCompte(page, hote.url);
  await page.getByTestId('charger-exemples-accueil').click();
  await expect(page.getByTestId('total-enregistrements')).toHaveText('15');
  await page.getByTestId('ouvrir-planning-accueil').click();

  await expect(page.getByTestId('planning-periode')).toHaveText('Décembre 2026');
  const jour = (iso: string) => page.locator(`[data-jour="${iso}"]`);
  await expect(jour('2026-12-12').locator('.korval-item')).toHaveText([
    /EVE-2026-011 · Mariage/,
    /EVE-2026-011 · Buffet verrines/,
    /EVE-2026-011 · Poulet fermier/,
    /EVE-2026-011 · Service en salle/,
  ]);
  await expect(jour('2026-12-04').locator('.korval-item')).toHaveCount(3);
  await expect(jour('2026-12-19').locator('.korval-item')).toHaveText([/EVE-2026-013/]);
  await expect(jour('2026-12-20').locator('.korval-item')).toHaveText([/Reprise matériel/]);
  await expect(jour('2026-12-13')).toHaveAttribute('aria-current', 'date');
  // Weeks start on Monday: 1 December 2026 is a Tuesday, so the grid opens on Monday 30 November.
  await expect(page.locator('[data-jour]').first()).toHaveAttribute('data-jour', '2026-11-30');
  mkdirSync(ARTEFACTS, { recursive: true });
  await page.screenshot({ path: join(ARTEFACTS, 'mois-1366.png'), fullPage: true });

  await page.getByTestId('planning-vue-semaine').click();
  await expect(page.getByTestId('planning-periode')).toHaveText('Semaine du 07/12/2026 au 13/12/2026');
  await page.keyboard.press('PageUp');
  await expect(page.getByTestId('planning-periode')).toHaveText('Semaine du 30/11/2026 au 06/12/2026');
  await expect(jour('2026-12-04').locator('.korval-item')).toHaveCount(3);

  await jour('2026-12-04').locator('.korval-item', { hasText: 'Livraison' }).click();
  await expect(page.getByTestId('fiche-module4')).toContainText('MIS-2026-042');
  await page.evaluate(() => window.dispatchEvent(new Event('korval-back')));
  await page.evaluate(() => window.dispatchEvent(new Event('korval-back')));
  // Back finds the same week again.
  await expect(page.getByTestId('planning-periode')).toHaveText('Semaine du 30/11/2026 au 06/12/2026');
});

test('busy days are flagged, unreadable dates listed apart, and the phone shows a day list', async ({ page, hote }) => {
  await page.clock.setFixedTime(new Date('2026-12-13T10:00:00'));
  await page.setViewportSize({ width: 1920, height: 1080 });
  await ouvrirAvecCompte(page, hote.url, {
    evenements: [
      evenement('a', 'EVE-A', '12/12/2026'),
      evenement('b', 'EVE-B', '12/12/2026'),
      evenement('c', 'EVE-C', '15/12/2026'),
      evenement('d', 'EVE-D', '15/12/2026', 'Annulée'),
      evenement('e', 'EVE-E', '31/02/2026'),
      evenement('f', 'EVE-F', ''),
      evenement('g', 'EVE-G', 20261201),
    ],
  });
  await page.getByTestId('ouvrir-planning-accueil').click();
  await expect(page.locator('[data-jour="2026-12-12"]').getByTestId('jour-charge')).toBeVisible();
  // A cancelled event does not make a busy day.
  await expect(page.locator('[data-jour="2026-12-15"]').getByTestId('jour-charge')).toHaveCount(0);
  await expect(page.getByTestId('planning-illisibles')).toContainText('Date illisible : 3 fiches hors calendrier');
  await page.screenshot({ path: join(ARTEFACTS, 'mois-1920.png'), fullPage: true });

  await page.setViewportSize({ width: 390, height: 844 });
  await expect(page.getByTestId('planning-grille')).toHaveCount(0);
  await expect(page.getByTestId('planning-jours').locator('h3')).toHaveText(['Samedi 12 décembre 2026', 'Mardi 15 décembre 2026']);
  await page.getByTestId('planning-illisibles').locator('summary').click();
  await page.screenshot({ path: join(ARTEFACTS, 'jours-390.png'), fullPage: true });
  const debordement = await page.evaluate(() => document.documentElement.scrollWidth - window.innerWidth);
  expect(debordement).toBeLessThanOrEqual(0);
  await page.getByTestId('planning-illisibles').getByRole('button', { name: /EVE-E/ }).click();
  await expect(page.getByTestId('fiche-module1')).toContainText('31/02/2026');
});
