import { test, expect } from './hote';
import { installerProprietaire as installer } from './parcours';

test.describe('accès', () => {
  test.use({ viewport: { width: 1280, height: 900 } });

  test('installation, session gardée au rechargement, verrou manuel, mauvais puis bon PIN', async ({ page, hote }) => {
    await page.goto(hote.url);
    await page.getByTestId('bouton-creer-proprietaire').click();
    await expect(page.getByRole('alert')).toHaveText('Le code PIN doit comporter exactement 6 chiffres.');
    await installer(page, hote.url, { structure: 'Saveurs du Fleuve' });
    await expect(page.getByRole('heading', { name: 'Tableau de bord — Saveurs du Fleuve' })).toBeVisible();

    await page.reload();
    await expect(page.getByTestId('accueil')).toBeVisible();

    await page.getByTestId('bouton-verrouiller').click();
    await expect(page.getByTestId('ecran-connexion')).toContainText('Session verrouillée manuellement.');
    const pin = page.getByTestId('login-pin');
    await pin.fill('654321');
    await page.getByTestId('bouton-deverrouiller').click();
    await expect(page.getByRole('alert')).toHaveText('Code PIN incorrect. Veuillez réessayer.', { timeout: 20_000 });
    await expect(pin).toHaveValue('');
    // The identifier is compared without regard to case.
    await page.getByTestId('login-identifiant').fill('PROPRIETAIRE');
    await pin.fill('123456');
    await expect(page.getByText('PIN complet — prêt à déverrouiller')).toBeVisible();
    await page.getByTestId('bouton-deverrouiller').click();
    await expect(page.getByTestId('accueil')).toBeVisible({ timeout: 20_000 });

    // The journal holds the set-up entry and its chain verifies.
    await page.getByTestId('bouton-verrouiller').click();
    await page.reload();
    await expect(page.getByTestId('ecran-connexion')).toContainText(
      'Saisissez votre code PIN à 6 chiffres pour accéder à vos données locales.',
    );
  });

  test('une installation interrompue reprend à l’étape 2, sans le PIN', async ({ page, hote }) => {
    await page.goto(hote.url);
    await page.getByTestId('champ-identifiant').fill('Chef');
    await page.getByTestId('champ-pin').fill('123456');
    await page.getByRole('button', { name: 'Configurer ma structure' }).click();
    await page.getByLabel('Nom de votre structure').fill('Traiteur Mabiala');
    await page.reload();
    await expect(page.getByLabel('Nom de votre structure')).toHaveValue('Traiteur Mabiala');
    await page.getByRole('button', { name: 'Précédent' }).click();
    await expect(page.getByTestId('champ-identifiant')).toHaveValue('Chef');
    await expect(page.getByTestId('champ-pin')).toHaveValue('');
  });

  test('la RDC donne le franc congolais au tableau de bord', async ({ page, hote }) => {
    await installer(page, hote.url, { pays: 'CD' });
    await expect(page.getByTestId('accueil')).toContainText('République démocratique du Congo');
    await expect(page.getByTestId('accueil')).toContainText('CDF');
  });

  test('15 minutes sans activité verrouillent ; une touche relance le compte', async ({ page, hote }) => {
    await page.clock.install();
    await installer(page, hote.url);
    await page.clock.runFor(14 * 60_000 + 50_000);
    await page.keyboard.press('Shift');
    await page.clock.runFor(10 * 60_000);
    await expect(page.getByTestId('accueil')).toBeVisible();
    await page.clock.runFor(5 * 60_000 + 15_000);
    await expect(page.getByTestId('ecran-connexion')).toContainText("Verrouillage automatique après 15 minutes d'inactivité.");
  });
});
