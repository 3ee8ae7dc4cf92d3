import type { Page } from '@playwright/test';
import { test, expect } from './hote';
import { installerProprietaire } from './parcours';

// 1×1 PNG, a real picture the browser decodes.
const PNG_1X1 = Buffer.from('iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNkYPhfDwAChwGA60e6kgAAAABJRU5ErkJggg==', 'base64');

async function ouvrirParametresBureau(page: Page): Promise<void> {
  await page.getByTestId('bouton-parametres').click();
  await expect(page.getByTestId('ecran-parametres')).toBeVisible();
}

test.describe('desktop', () => {
  test.use({ viewport: { width: 1280, height: 900 } });

  test('choosing the DR Congo gives CDF and its mentions, kept after saving and reloading', async ({ page, hote }) => {
    await installerProprietaire(page, hote.url);
    await ouvrirParametresBureau(page);
    const mentions = page.getByLabel('Mentions en-tête A4');
    await mentions.fill('Mentions retouchées à la main');
    await page.getByLabel('Pays & devise').selectOption({ label: 'République démocratique du Congo (+243 — CDF)' });
    // The country rewrites the mentions, discarding the edit above.
    await expect(mentions).toHaveValue('République démocratique du Congo\nDevise : CDF (CDF)');
    await page.getByTestId('param-nom-org').fill('Délices de Kinshasa');
    await page.getByTestId('btn-sauver-structure').click();
    const message = page.getByTestId('message-parametres');
    await expect(message).toContainText('Identité et préférences documentaires enregistrées.');
    await message.getByRole('button', { name: 'Fermer' }).click();
    await expect(message).toBeEmpty();

    await page.reload();
    await expect(page.getByRole('heading', { name: 'Tableau de bord — Délices de Kinshasa' })).toBeVisible();
    await expect(page.getByTestId('accueil')).toContainText('République démocratique du Congo · CDF');
    await ouvrirParametresBureau(page);
    await expect(page.getByLabel('Pays & devise')).toHaveValue('CD');
    await expect(page.getByLabel('Mentions en-tête A4')).toHaveValue('République démocratique du Congo\nDevise : CDF (CDF)');

    await page.getByRole('button', { name: 'Audit' }).click();
    const journal = page.getByTestId('ecran-journal').getByRole('row', { name: /MAJ_PARAMETRES/ });
    await expect(journal).toHaveCount(1);
    await expect(journal).toContainText('structure');
  });

  test('an imported picture shows its preview; a broken file changes nothing', async ({ page, hote }) => {
    await installerProprietaire(page, hote.url);
    await ouvrirParametresBureau(page);
    const message = page.getByTestId('message-parametres');

    await page.getByTestId('import-logo').setInputFiles({ name: 'logo.png', mimeType: 'image/png', buffer: PNG_1X1 });
    await expect(message).toContainText('Visuel importé et activé pour vos documents A4.');
    await expect(page.getByAltText('Aperçu logo')).toBeVisible();
    await expect(page.getByLabel('Afficher mon logo sur les PDF')).toBeChecked();

    await page.getByTestId('import-signature').setInputFiles({
      name: 'signature.png',
      mimeType: 'image/png',
      buffer: Buffer.from('ceci n’est pas une image'),
    });
    await expect(message).toContainText('Impossible de charger ce fichier image.');
    await expect(page.getByAltText('Aperçu signature')).toHaveCount(0);
    await expect(page.getByLabel('Apposer ma signature')).not.toBeChecked();

    // The import button itself is what the keyboard reaches.
    await expect(page.getByRole('button', { name: 'Importer mon cachet' })).toBeEnabled();
    // Ticking a box stores the whole profile as it stands, unsaved identity edits included.
    await page.getByTestId('param-nom-org').fill('Traiteur du Fleuve');
    await page.getByLabel('Apposer mon cachet').check();
    await expect(message).toContainText('Identité et préférences documentaires enregistrées.');
    await page.getByRole('button', { name: 'Retour au manuscrit' }).click();
    await expect(message).toContainText('Retour au manuscrit activé : vos documents laissent un espace libre pour signature manuelle.');
    await expect(page.getByLabel('Apposer mon cachet')).not.toBeChecked();

    await page.reload();
    await expect(page.getByRole('heading', { name: 'Tableau de bord — Traiteur du Fleuve' })).toBeVisible();
    await ouvrirParametresBureau(page);
    await expect(page.getByAltText('Aperçu logo')).toBeVisible();
    await expect(page.getByLabel('Afficher mon logo sur les PDF')).toBeChecked();
  });

  test('sample records are generated and erased with their counts', async ({ page, hote }) => {
    await installerProprietaire(page, hote.url);
    await ouvrirParametresBureau(page);
    const message = page.getByTestId('message-parametres');
    await page.getByRole('button', { name: 'Générer des exemples' }).click();
    await expect(message).toContainText('15 exemples créés.');
    await page.getByRole('button', { name: 'Accueil' }).click();
    await expect(page.getByTestId('total-enregistrements')).toHaveText('15');
    await ouvrirParametresBureau(page);
    await page.getByRole('button', { name: 'Effacer les exemples' }).click();
    await expect(message).toContainText('15 exemples supprimés (vos fiches réelles sont préservées).');
  });
});

test.describe('phone', () => {
  test.use({ viewport: { width: 390, height: 820 }, hasTouch: true, isMobile: true });

  test('the field height set to 56 survives a reload for that account', async ({ page, hote }) => {
    await installerProprietaire(page, hote.url);
    const ouvrir = async () => {
      await page.getByRole('navigation', { name: 'Modules principaux' }).getByRole('button', { name: 'Plus' }).click();
      await page.getByTestId('drawer-plus').getByRole('button', { name: 'Paramètres' }).click();
      await expect(page.getByTestId('ecran-parametres')).toBeVisible();
    };
    await ouvrir();
    await expect(page.getByRole('navigation', { name: 'Sections des paramètres' })).toContainText(
      'IdentitéVisuels A4Documents clientsOrientationAffichage',
    );
    const hauteur = page.getByTestId('slider-hauteur-champs');
    await expect(hauteur).toHaveValue('40');
    await hauteur.fill('56');
    await expect(page.getByText('Hauteur (56 dp)')).toBeVisible();
    const variable = () => page.evaluate(() => document.documentElement.style.getPropertyValue('--korval-field-height'));
    expect(await variable()).toBe('56px');

    await page.reload();
    await expect(page.getByTestId('accueil')).toBeVisible();
    expect(await variable()).toBe('56px');
    await ouvrir();
    await expect(hauteur).toHaveValue('56');
    const cles = await page.evaluate(() => Object.keys(localStorage).filter((k) => k.startsWith('korval-form-affichage')));
    expect(cles.sort()).toEqual([
      expect.stringMatching(/^korval-form-affichage-android$/),
      expect.stringMatching(/^korval-form-affichage-android-[0-9a-f-]{36}$/),
    ]);

    await page.getByRole('button', { name: 'Rétablir par défaut (40 dp / 2 dp)' }).click();
    await expect(hauteur).toHaveValue('40');
    expect(await variable()).toBe('40px');
  });
});
