// The help and about screens as a caterer opens them, at desktop and phone widths.
import { join } from 'node:path';
import { test, expect } from './hote';
import { ouvrirAvecCompte } from './parcours';

const ARTEFACTS = join(import.meta.dirname, '..', 'test-results', 'aide');

test.describe('desktop', () => {
  test.use({ viewport: { width: 1366, height: 900 } });

  test('help tabs built from the modules lead to a module and to training; about shows the brand', async ({ page, hote }) => {
    await ouvrirAvecCompte(page, hote.url);
    await page.getByRole('button', { name: 'Guide interactif' }).click();
    const aide = page.getByTestId('ecran-aide');
    await expect(aide.getByRole('heading', { name: 'Aide interactive hors ligne — KORVAL Festivo Pro' })).toBeVisible();
    // No support contact typed in the settings: none is shown, rather than an invented number.
    await expect(aide.getByText('Guide pas-à-pas disponible sans Internet', { exact: true })).toBeVisible();
    await expect(aide).not.toContainText('Assistance');
    await expect(aide.getByRole('tab')).toHaveCount(6);
    await expect(aide.getByRole('tab', { name: 'Prise en main' })).toHaveAttribute('aria-selected', 'true');
    await expect(aide.getByRole('heading', { name: '1. Travail 100 % hors ligne et données locales' })).toBeVisible();
    await expect(aide.getByRole('heading', { name: '2. Sauvegardes chiffrées et sécurité' })).toBeVisible();
    await page.screenshot({ path: join(ARTEFACTS, 'aide-1366.png'), fullPage: true });

    await aide.getByTestId('onglet-aide-module3').click();
    await expect(aide.getByTestId('onglet-aide-module3')).toHaveAttribute('aria-selected', 'true');
    const carte = aide.getByTestId('aide-module3');
    await expect(carte.getByRole('heading')).toHaveText(/^Module : /);
    await expect(carte.getByRole('listitem')).toHaveCount(4);
    await expect(carte.getByRole('listitem').nth(1)).toContainText('Renseignez les champs obligatoires : Code article / matériel, ');
    await page.screenshot({ path: join(ARTEFACTS, 'aide-module-1366.png'), fullPage: true });
    await carte.getByRole('button', { name: /^Ouvrir / }).click();
    await expect(page.getByTestId('module-module3')).toBeVisible();

    // The window's back request (the system back key on a phone, the mouse's back button elsewhere).
    await page.evaluate(() => window.dispatchEvent(new Event('korval-back')));
    await expect(aide).toBeVisible();
    await aide.getByRole('button', { name: 'Ouvrir la Formation' }).click();
    await expect(page.getByTestId('ecran-formation')).toBeVisible();

    await page.getByRole('navigation', { name: 'Navigation principale' }).getByRole('button', { name: 'À propos' }).click();
    const apropos = page.getByTestId('ecran-apropos');
    await expect(apropos.getByRole('heading', { name: 'À propos — KORVAL Festivo Pro' })).toBeVisible();
    await expect(apropos).toContainText('Version publique 1.0.1');
    await expect(apropos).toContainText('Portail officiel :');
    await expect(apropos.getByRole('link')).toHaveCount(0);
    for (const alt of [
      'Logo ZEV KORVAL Festivo Pro',
      'Logo officiel KORVAL',
      'Signature officielle du Manager KORVAL',
      'Cachet circulaire officiel KORVAL',
    ]) {
      const image = apropos.getByAltText(alt);
      await expect(image).toBeVisible();
      expect(await image.evaluate((i: HTMLImageElement) => i.complete && i.naturalWidth > 0), alt).toBe(true);
    }
    await page.screenshot({ path: join(ARTEFACTS, 'apropos-1366.png'), fullPage: true });
  });
});

test.describe('phone', () => {
  test.use({ viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true });

  test('help and about fit a 390 px wide screen', async ({ page, hote }) => {
    await ouvrirAvecCompte(page, hote.url);
    await page.getByRole('button', { name: 'Guide interactif' }).click();
    await page.getByTestId('onglet-aide-module1').click();
    await expect(page.getByTestId('aide-module1')).toBeVisible();
    await page.screenshot({ path: join(ARTEFACTS, 'aide-390.png'), fullPage: true });
    expect(await page.evaluate(() => document.documentElement.scrollWidth)).toBeLessThanOrEqual(390);

    await page.getByRole('button', { name: 'Modules', exact: true }).click();
    await page.getByTestId('drawer-modules').getByRole('button', { name: 'À propos' }).click();
    await expect(page.getByTestId('ecran-apropos')).toBeVisible();
    await page.screenshot({ path: join(ARTEFACTS, 'apropos-390.png'), fullPage: true });
    expect(await page.evaluate(() => document.documentElement.scrollWidth)).toBeLessThanOrEqual(390);
  });
});
