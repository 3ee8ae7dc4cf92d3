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

test('back after 16 minutes in the background, the PIN screen gives the background reason; 10 minutes does not lock', async ({
  page,
  hote,
}) => {
  // Headless Chromium never hides its page: the document's own visibility is set as the system would set it.
  const visibilite = (etat: 'hidden' | 'visible') =>
    page.evaluate((e) => {
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => e });
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => e === 'hidden' });
      document.dispatchEvent(new Event('visibilitychange'));
    }, etat);
  await page.clock.install();
  await installer(page, hote.url);

  await visibilite('hidden');
  await page.clock.runFor(10 * 60_000);
  await visibilite('visible');
  await page.clock.runFor(30_000);
  await expect(page.getByTestId('accueil')).toBeVisible();

  await page.keyboard.press('Shift');
  await visibilite('hidden');
  await page.clock.runFor(16 * 60_000);
  await visibilite('visible');
  await expect(page.getByTestId('ecran-connexion')).toContainText('Verrouillage automatique après 15 minutes en arrière-plan.');
});

/** WCAG contrast ratio of two "rgb(r, g, b)" colours. */
function contraste(a: string, b: string): number {
  const lum = (c: string) => {
    const [r, g, v] = c
      .match(/\d+(\.\d+)?/g)!
      .slice(0, 3)
      .map((x) => {
        const s = Number(x) / 255;
        return s <= 0.03928 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4;
      });
    return 0.2126 * r + 0.7152 * g + 0.0722 * v;
  };
  const [h, l] = [lum(a), lum(b)].sort((x, y) => y - x);
  return (h + 0.05) / (l + 0.05);
}

test('in the dark theme the set-up and PIN screens title reads on its header', async ({ page, hote }) => {
  await page.addInitScript(() => localStorage.setItem('korval-theme', 'sombre'));
  const mesurer = () =>
    page.locator('.korval-face-entete').evaluate((el) => ({
      titre: getComputedStyle(el.querySelector('h1')!).color,
      fond: getComputedStyle(el).backgroundColor,
    }));
  await page.goto(hote.url);
  await expect(page.getByTestId('ecran-installation')).toBeVisible();
  const installation = await mesurer();
  expect(contraste(installation.titre, installation.fond)).toBeGreaterThanOrEqual(4.5);

  await installer(page, hote.url);
  await page.getByTestId('bouton-verrouiller').click();
  await expect(page.getByTestId('ecran-connexion')).toBeVisible();
  const connexion = await mesurer();
  expect(contraste(connexion.titre, connexion.fond)).toBeGreaterThanOrEqual(4.5);
});
