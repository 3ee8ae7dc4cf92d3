import { installerProprietaire } from './parcours';
import { expect, test } from './hote';

for (const [nom, largeur, hauteur] of [['1366', 1366, 900], ['telephone', 390, 844]] as const) {
  test(`captures ${nom}`, async ({ page, hote }) => {
    test.setTimeout(120_000);
    await page.setViewportSize({ width: largeur, height: hauteur });
    await installerProprietaire(page, hote.url, { structure: 'Saveurs du Fleuve' });
    await page.evaluate(() => {});
    if (largeur > 800) await page.getByRole('navigation', { name: 'Navigation principale' }).getByRole('button', { name: 'Équipe', exact: true }).click();
    else {
      await page.getByRole('button', { name: 'Plus' }).click().catch(() => undefined);
      await page.getByRole('button', { name: 'Équipe & Wi-Fi' }).first().click();
    }
    await expect(page.getByTestId('ecran-equipe')).toBeVisible();
    await page.screenshot({ path: `/tmp/equipe-${nom}-0.png`, fullPage: true });
    await page.getByTestId('btn-toggle-wifi').click();
    await expect(page.getByTestId('badge-serveur-wifi')).toHaveText(/Actif/);
    await page.getByTestId('collab-nom').fill('Awa Mbemba');
    await page.getByTestId('collab-id').fill('Awa');
    await page.getByTestId('collab-mdp').fill('initial1');
    await page.getByTestId('collab-pin').fill('112233');
    await page.getByTestId('btn-creer-collab').click();
    await expect(page.getByTestId('code-invitation-genere')).toHaveText(/^\d{6}$/, { timeout: 20_000 });
    await page.screenshot({ path: `/tmp/equipe-${nom}-1.png`, fullPage: true });
    await page.getByTestId('btn-toggle-wifi').click();
  });
}
