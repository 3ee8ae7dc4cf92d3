// A staff member signing in from the sign-in tab, without the invitation code, on the real host: a wrong PIN, a
// wrong password and an unknown name all meet the same sentence, and an account at its first access is told so
// only once its initial secrets are right, then opens its personalisation block and signs in.
import type { Page } from '@playwright/test';
import { adresseLan, demarrerPartage, inviter, LANCEMENT_LAN } from './collaborateur-outils';
import { installerProprietaire } from './parcours';
import { expect, test } from './hote';

test.use({ launchOptions: LANCEMENT_LAN });

const ECHEC = 'Identifiant, code PIN ou mot de passe incorrect.';

async function essayer(tel: Page, identifiant: string, mdp: string, pin: string) {
  await tel.getByTestId('wifi-login-identifiant').fill(identifiant);
  await tel.getByTestId('wifi-login-mdp').fill(mdp);
  await tel.getByTestId('wifi-login-pin').fill(pin);
  await tel.getByTestId('btn-connexion-collaborateur-wifi').click();
}

test('connexion directe : une seule réponse d’échec, et le premier accès révélé par les bons secrets', async ({ page, hote, browser }) => {
  test.setTimeout(180_000);
  await installerProprietaire(page, hote.url, { structure: 'Saveurs du Fleuve' });
  const port = await demarrerPartage(page);
  const awa = { nom: 'Awa Mbemba', identifiant: 'awa', mdp: 'initial1', pin: '112233', role: 'gestionnaire' };
  await inviter(page, awa);

  const tel = await (await browser.newContext({ viewport: { width: 390, height: 844 } })).newPage();
  await tel.goto(adresseLan(port));
  await tel.getByTestId('onglet-connexion-directe').click();
  const alerte = tel.getByTestId('erreur-rejoindre');
  for (const [identifiant, mdp, pin] of [
    ['awa', 'initial1', '999999'], // wrong PIN
    ['awa', 'autre-mdp', '112233'], // right PIN, wrong password
    ['personne', 'initial1', '112233'], // no such account
  ]) {
    await essayer(tel, identifiant, mdp, pin);
    await expect(alerte).toHaveText(ECHEC, { timeout: 30_000 });
    await expect(tel.getByTestId('bloc-personnalisation-premier-acces')).toHaveCount(0);
  }

  await essayer(tel, 'awa', 'initial1', '112233');
  await expect(alerte).toHaveText(
    'Premier accès détecté : définissez votre nouveau mot de passe personnel et votre nouveau PIN à 6 chiffres ci-dessous.',
    { timeout: 30_000 },
  );
  await expect(tel.getByTestId('bloc-personnalisation-premier-acces')).toBeVisible();
  await tel.getByTestId('wifi-new-mdp').fill('personnel9');
  await tel.getByTestId('wifi-new-mdp-confirm').fill('personnel9');
  await tel.getByTestId('wifi-new-pin').fill('654321');
  await tel.getByTestId('wifi-new-pin-confirm').fill('654321');
  await tel.getByTestId('btn-connexion-collaborateur-wifi').click();
  await expect(tel.getByTestId('banniere-wifi-secondaire')).toBeVisible({ timeout: 30_000 });
});
