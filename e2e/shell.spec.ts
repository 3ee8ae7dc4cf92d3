import type { Page } from '@playwright/test';
import { test, expect } from './hote';
import { ouvrirAvecCompte as ouvrirAvecRole } from './parcours';

const CHARGEMENT = 'Chargement de KORVAL Festivo Pro...';

const ouvrirAvecCompte = (page: Page, url: string, role = 'proprietaire') => ouvrirAvecRole(page, url, { role });

test('boot leaves the loading face for the owner set-up on a fresh device', async ({ page, hote }) => {
  await page.goto(hote.url);
  await expect(page.getByRole('heading', { name: 'KORVAL Festivo Pro', exact: true })).toBeVisible();
  await expect(page.getByText(CHARGEMENT)).toHaveCount(0);
});

test('the loading face is up before the interface arrives, and says so when the interface cannot load', async ({ page, hote }) => {
  let liberer: () => void = () => {};
  const retenue = new Promise<void>((r) => (liberer = r));
  await page.route(/\/assets\/monter-[^/]+\.js$/, async (route) => {
    await retenue;
    await route.abort();
  });
  await page.goto(hote.url);
  await expect(page.getByText(CHARGEMENT)).toBeVisible();
  liberer();
  await expect(page.getByRole('alert')).toContainText("Chargement de l'interface impossible : ");
});

test.describe('tablet', () => {
  test.use({ viewport: { width: 820, height: 900 } });

  test('dashboard → module → settings, back twice returns to the module then the dashboard', async ({ page, hote }) => {
    await ouvrirAvecCompte(page, hote.url);
    await expect(page.getByRole('heading', { name: 'Tableau de bord — Mon Entreprise' })).toBeVisible();
    await page.getByTestId('nav-module2').click();
    await expect(page.getByTestId('module-module2')).toBeVisible();
    await page.getByTestId('bouton-parametres').click();
    await expect(page.getByTestId('ecran-parametres')).toContainText('Paramètres');

    const retour = page.getByRole('button', { name: 'Retour', exact: true });
    await retour.click();
    await expect(page.getByTestId('module-module2')).toBeVisible();
    await expect(page.getByTestId('nav-module2')).toHaveAttribute('aria-current', 'page');
    await retour.click();
    await expect(page.getByTestId('accueil')).toBeVisible();
    await expect(retour).toHaveCount(0);
    // A back request on the dashboard with an empty history changes nothing.
    await page.evaluate(() => window.dispatchEvent(new Event('korval-back')));
    await expect(page.getByTestId('accueil')).toBeVisible();
  });

  test('the sample button loads the five modules and the counts follow', async ({ page, hote }) => {
    await ouvrirAvecCompte(page, hote.url);
    await expect(page.getByTestId('total-enregistrements')).toHaveText('0');
    await page.getByTestId('charger-exemples-accueil').click();
    await expect(page.getByTestId('total-enregistrements')).toHaveText('15');
    await expect(page.getByTestId('charger-exemples-accueil')).toHaveCount(0);
    await expect(page.getByTestId('acces-module1').locator('.korval-badge')).toHaveText('3');
  });

  test('an operator sees neither team, audit nor settings', async ({ page, hote }) => {
    await ouvrirAvecCompte(page, hote.url, 'operateur');
    await expect(page.getByText('(Opérateur)')).toBeVisible();
    const laterale = page.getByRole('navigation', { name: 'Navigation principale' });
    await expect(laterale.getByRole('button', { name: 'Formation' })).toBeVisible();
    await expect(laterale.getByRole('button', { name: 'Équipe' })).toHaveCount(0);
    await expect(laterale.getByRole('button', { name: 'Audit' })).toHaveCount(0);
    await expect(page.getByTestId('bouton-parametres')).toHaveCount(0);
  });

  test('the padlock locks the session and a reload asks for the PIN', async ({ page, hote }) => {
    await ouvrirAvecCompte(page, hote.url);
    await page.getByTestId('bouton-verrouiller').click();
    await expect(page.getByText('Session verrouillée manuellement.')).toBeVisible();
    await page.reload();
    await expect(page.getByText('Saisissez votre code PIN à 6 chiffres pour accéder à vos données locales.')).toBeVisible();
  });
});

test.describe('desktop', () => {
  test.use({ viewport: { width: 1280, height: 800 } });

  test('the theme toggles, follows the account and survives a reload', async ({ page, hote }) => {
    await ouvrirAvecCompte(page, hote.url);
    const racine = page.locator('html');
    await expect(racine).toHaveAttribute('data-theme', 'clair');
    await page.getByRole('button', { name: 'Changer de thème' }).click();
    await expect(racine).toHaveAttribute('data-theme', 'sombre');
    await expect(page.locator('img.korval-icone').first()).toHaveCSS('filter', /invert/);
    expect(await page.evaluate(() => [localStorage.getItem('korval-theme'), localStorage.getItem('korval-theme-compte-e2e')])).toEqual([
      'sombre',
      'sombre',
    ]);
    await page.reload();
    await expect(page.getByTestId('accueil')).toBeVisible();
    await expect(racine).toHaveAttribute('data-theme', 'sombre');
    await page.getByRole('button', { name: 'Changer de thème' }).click();
    await expect(racine).toHaveAttribute('data-theme', 'clair');
  });

  test('the sidebar collapses and the journal screen loads its entries', async ({ page, hote }) => {
    await ouvrirAvecCompte(page, hote.url);
    await page.getByTestId('charger-exemples-accueil').click();
    await expect(page.getByTestId('total-enregistrements')).toHaveText('15');
    await page.getByRole('button', { name: 'Masquer menu' }).click();
    await expect(page.getByRole('navigation', { name: 'Navigation principale' })).toHaveCount(0);
    await page.getByRole('button', { name: 'Afficher menu' }).click();
    await page.getByRole('navigation', { name: 'Navigation principale' }).getByRole('button', { name: 'Audit' }).click();
    await expect(page.getByTestId('ecran-journal')).toContainText('GENERATION_EXEMPLES');
    await expect(page.locator('html')).not.toHaveClass(/korval-apk-phone/);
  });
});

test.describe('phone', () => {
  test.use({ viewport: { width: 900, height: 400 }, hasTouch: true, isMobile: true });

  test('a 900×400 touch screen gets the phone layout with its bars and drawers', async ({ page, hote }) => {
    await ouvrirAvecCompte(page, hote.url);
    await expect(page.locator('html')).toHaveClass(/korval-apk-phone/);
    await expect(page.getByRole('navigation', { name: 'Navigation principale' })).toHaveCount(0);
    await expect(page.getByRole('button', { name: 'Changer de thème' })).toHaveCount(0);

    const barre = page.getByRole('navigation', { name: 'Modules principaux' });
    await expect(barre.getByRole('button')).toHaveCount(4);
    await barre.getByRole('button', { name: 'Plus' }).click();
    const plus = page.getByTestId('drawer-plus');
    await expect(plus).toBeVisible();
    await plus.getByRole('button', { name: 'Aide', exact: true }).click();
    await expect(plus).toHaveCount(0);
    // Secondary screens show the contextual bar and keep the bottom bar on phones.
    await expect(page.getByRole('heading', { name: 'Aide interactive' }).first()).toBeVisible();
    await expect(barre.getByRole('button')).toHaveCount(4);
    await expect(barre).toBeInViewport();
    await page.getByRole('button', { name: 'Retour', exact: true }).click();
    await expect(page.getByTestId('accueil')).toBeVisible();

    await page.getByRole('button', { name: 'Modules', exact: true }).click();
    await expect(page.getByTestId('drawer-modules')).toBeVisible();
    await page.getByTestId('drawer-modules').getByRole('button', { name: 'Mode sombre' }).click();
    await expect(page.locator('html')).toHaveAttribute('data-theme', 'sombre');
  });
});

test.describe('narrowest phone', () => {
  test.use({ viewport: { width: 360, height: 560 }, hasTouch: true, isMobile: true });

  test('the header title is fitted on one line', async ({ page, hote }) => {
    await ouvrirAvecCompte(page, hote.url);
    const titre = page.getByTestId('titre-app-header');
    await expect(titre).toHaveText('KORVAL Festivo Pro');
    const { deborde, taille } = await titre.evaluate((el) => ({
      deborde: el.scrollWidth - el.clientWidth,
      taille: parseFloat(getComputedStyle(el).fontSize),
    }));
    expect(deborde).toBeLessThanOrEqual(0.5);
    expect(taille).toBeLessThanOrEqual(16.5);
    expect(taille).toBeGreaterThanOrEqual(10);
  });
});
