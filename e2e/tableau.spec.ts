// The morning dashboard: the sample records give known figures, each line opens what it names, the "Bilan mensuel"
// is a real A4 PDF, and a read-only staff member sees the same figures from the snapshot.
import { execFileSync } from 'node:child_process';
import type { Page } from '@playwright/test';
import { demarrerPartage, inviter, LANCEMENT_LAN, rejoindre } from './collaborateur-outils';
import { expect, test } from './hote';
import { ouvrirAvecCompte, installerProprietaire } from './parcours';

test.use({ launchOptions: LANCEMENT_LAN });

const MATIN = new Date('2026-12-13T08:00:00');

/** What a caterer reads on the dashboard, part by part. */
async function lecture(page: Page) {
  const t = page.getByTestId('tableau-du-jour');
  await expect(t).toBeVisible();
  return {
    aVenir: await t.getByTestId('a-venir').locator('li').allInnerTexts(),
    aRecouvrer: await t.getByTestId('total-a-recouvrer').innerText(),
    recouvrement: await t.getByTestId('a-recouvrer').locator('li').allInnerTexts(),
    caisse: await Promise.all(['entrees', 'sorties', 'solde'].map((k) => t.getByTestId(`caisse-mois-${k}`).innerText())),
    alertes: await t.getByTestId('alertes-stock').locator('li').allInnerTexts(),
    // The table sits folded under the chart: read as a screen reader does.
    decembre: await t.getByTestId('tableau-12-mois').locator('tr', { hasText: 'Décembre 2026' }).textContent(),
  };
}

const ATTENDU = {
  // 13 to 19 December: the quote of the 19th (its delivery on the 20th is one day too far).
  aVenir: [expect.stringContaining('Samedi 19 décembre 2026')],
  // EVE-2026-011: 200 × 15 000 − 1 800 000 paid; EVE-2026-012 is paid in full; EVE-2026-013 is only quoted.
  aRecouvrer: '1 200 000 FCFA',
  recouvrement: [expect.stringMatching(/12\/12\/2026 · Famille Aubry & Delorme · EVE-2026-011\s+1 200 000 FCFA/)],
  // The samples' cash movements are all dated in November.
  caisse: ['0 FCFA', '0 FCFA', '0 FCFA'],
  alertes: [expect.stringContaining('seuil 5')],
  // Three quotes dated in December: 3 000 000 + 960 000 + 1 140 000.
  decembre: expect.stringMatching(/Décembre 2026\s*3\s*5 100 000 FCFA/),
};

test('the owner reads the week, the money to collect, the cash, the alerts and twelve months; lines open what they name', async ({
  page,
  hote,
}, info) => {
  test.setTimeout(90_000);
  await page.clock.setFixedTime(MATIN);
  await ouvrirAvecCompte(page, hote.url);
  // An empty business: every part says so instead of showing nothing.
  await expect(page.getByTestId('a-venir-vide')).toHaveText('Rien de prévu ces 7 prochains jours.');
  await page.getByTestId('charger-exemples-accueil').click();
  await expect(page.getByTestId('total-enregistrements')).toHaveText('15');
  expect(await lecture(page)).toEqual(ATTENDU);

  for (const [largeur, hauteur] of [
    [390, 844],
    [1366, 768],
    [1920, 1080],
  ])
    for (const theme of ['clair', 'sombre']) {
      await page.setViewportSize({ width: largeur, height: hauteur });
      await page.evaluate((t) => document.documentElement.setAttribute('data-theme', t), theme);
      // Nothing is cut or pushed sideways on a phone, once the page has laid itself out at the new size.
      await expect.poll(() => page.evaluate(() => document.documentElement.scrollWidth <= window.innerWidth)).toBe(true);
      await page.screenshot({ path: info.outputPath(`tableau-${largeur}-${theme}.png`), fullPage: true });
    }

  // The monthly report is a real PDF with the same figures.
  await page.setViewportSize({ width: 1366, height: 768 });
  await page.getByTestId('pdf-bilan').click();
  const message = page.getByTestId('tableau-du-jour').getByRole('status');
  await expect(message).toContainText('Fichier enregistré dans : ', { timeout: 30_000 });
  const chemin = /Fichier enregistré dans : (.*bilan-mensuel-2026-12-\d+\.pdf)/.exec(await message.innerText())![1];
  const pdf = execFileSync('pdftotext', ['-layout', chemin, '-'], { encoding: 'utf8' });
  expect(pdf).toContain('BILAN MENSUEL');
  expect(pdf).toMatch(/Décembre 2026\s+3\s+5 100 000 FCFA/);
  expect(pdf).toMatch(/Janvier 2026\s+0\s+0 FCFA/);

  // The balance to collect opens the event file on its event.
  await page
    .getByTestId('a-recouvrer')
    .getByRole('button', { name: /EVE-2026-011/ })
    .click();
  await expect(page.getByTestId('ecran-dossier')).toBeVisible();
  await expect(page.getByTestId('dossier-reste')).toHaveText('1 200 000 FCFA');
  await page.evaluate(() => window.dispatchEvent(new Event('korval-back')));
  // A stock alert opens the item's sheet.
  await page.getByTestId('alertes-stock').getByRole('button').first().click();
  await expect(page.getByTestId('fiche-module3')).toBeVisible();
});

test('a read-only staff member sees the same figures from the snapshot', async ({ page, hote, browser }) => {
  test.setTimeout(120_000);
  await installerProprietaire(page, hote.url);
  await page.getByTestId('charger-exemples-accueil').click();
  await expect(page.getByTestId('total-enregistrements')).toHaveText('15');
  const port = await demarrerPartage(page);
  const ines = { nom: 'Inès Loubaki', identifiant: 'ines', mdp: 'initial1', pin: '112233', role: 'lecteur' };
  const code = await inviter(page, ines);

  const contexte = await browser.newContext({ viewport: { width: 1366, height: 768 } });
  const collegue = await contexte.newPage();
  await collegue.clock.setFixedTime(MATIN);
  await rejoindre(collegue, port, code, ines, { mdp: 'personnel9', pin: '654321' });
  expect(await lecture(collegue)).toEqual(ATTENDU);
  await contexte.close();
});
