// The event file and the planning on a staff member's browser: computed from the received snapshot, with the same
// figures as on the owner's device, for a read-only account too.
import type { Page } from '@playwright/test';
import { demarrerPartage, inviter, LANCEMENT_LAN, rejoindre } from './collaborateur-outils';
import { installerProprietaire } from './parcours';
import { expect, test } from './hote';

test.use({ launchOptions: LANCEMENT_LAN });

const chiffres = (page: Page) =>
  Promise.all(['recette', 'couts', 'marge', 'encaisse', 'reste'].map((id) => page.getByTestId(`dossier-${id}`).textContent()));

test('a read-only staff member sees the event file and the month as the owner does', async ({ page, hote, browser }, info) => {
  test.setTimeout(120_000);
  await installerProprietaire(page, hote.url);
  await page.getByTestId('charger-exemples-accueil').click();
  await expect(page.getByTestId('total-enregistrements')).toHaveText('15');
  const port = await demarrerPartage(page);
  const ines = { nom: 'Inès Loubaki', identifiant: 'ines', mdp: 'initial1', pin: '112233', role: 'lecteur' };
  const code = await inviter(page, ines);

  const contexte = await browser.newContext({ viewport: { width: 1366, height: 768 } });
  const collegue = await contexte.newPage();
  await collegue.clock.setFixedTime(new Date('2026-12-13T10:00:00'));
  await rejoindre(collegue, port, code, ines, { mdp: 'personnel9', pin: '654321' });

  await collegue.getByTestId('ouvrir-dossier-accueil').click();
  await collegue.getByTestId('choix-evenement-dossier').selectOption({ label: 'EVE-2026-011 · 12/12/2026 · Famille Aubry & Delorme' });
  expect(await chiffres(collegue)).toEqual(['3 000 000 FCFA', '1 470 000 FCFA', '1 530 000 FCFA', '1 800 000 FCFA', '1 200 000 FCFA']);
  await expect(collegue.getByTestId('dossier-rentabilite')).toContainText('51,0 %');
  await collegue.screenshot({ path: info.outputPath('dossier-collaborateur.png'), fullPage: true });
  // A linked line opens its sheet read-only: no edit or delete for a "lecteur".
  await collegue.getByTestId('dossier-cuisine').getByRole('button').first().click();
  await expect(collegue.getByTestId('fiche-module2')).toBeVisible();
  await expect(collegue.getByTestId('fiche-module2').getByRole('button', { name: 'Modifier' })).toHaveCount(0);
  await expect(collegue.getByTestId('supprimer-fiche-module2')).toHaveCount(0);

  await collegue.evaluate(() => window.dispatchEvent(new Event('korval-back')));
  await collegue.evaluate(() => window.dispatchEvent(new Event('korval-back')));
  await collegue.evaluate(() => window.dispatchEvent(new Event('korval-back')));
  await expect(collegue.getByTestId('accueil')).toBeVisible();
  await collegue.getByTestId('ouvrir-planning-accueil').click();
  await expect(collegue.getByTestId('planning-periode')).toHaveText('Décembre 2026');
  await expect(collegue.locator('[data-jour="2026-12-12"] .korval-item')).toHaveText([
    /EVE-2026-011 · Mariage/,
    /EVE-2026-011 · Buffet verrines/,
    /EVE-2026-011 · Poulet fermier/,
    /EVE-2026-011 · Service en salle/,
  ]);
  await collegue.screenshot({ path: info.outputPath('planning-collaborateur.png') });
  await contexte.close();
});
