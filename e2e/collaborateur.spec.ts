// A staff member's browser against the real host: joining from the invitation link on a phone-sized page that is
// not a secure context, staying signed in across a reload, working through Wi-Fi drops with the offline queue,
// and being shown the door by a revocation; then a role refusal during a replay and a version conflict.
import AxeBuilder from '@axe-core/playwright';
import type { Page } from '@playwright/test';
import {
  adresseLan,
  connecterDirect,
  couper,
  demarrerPartage,
  deposerFile,
  fileStockee,
  inviter,
  LANCEMENT_LAN,
  rejoindre,
  saisirEvenement,
} from './collaborateur-outils';
import { installerProprietaire } from './parcours';
import { expect, test } from './hote';
import { lireTable } from './support/base.mjs';

test.use({ launchOptions: LANCEMENT_LAN });

const TELEPHONE = { viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true };
const lignes = (page: Page) => page.getByTestId('liste-module1').locator('tbody tr[data-id]');
const nomsChezPrincipal = async (page: Page) => (await lireTable(page, 'evenements_devis')).map((f) => String(f.client_nom)).sort();

test('invitation sur téléphone, rechargement, coupures Wi-Fi avec file hors ligne, puis révocation', async ({
  page,
  hote,
  browser,
}, info) => {
  test.setTimeout(180_000);
  await installerProprietaire(page, hote.url, { structure: 'Saveurs du Fleuve' });
  const port = await demarrerPartage(page);
  const awa = { nom: 'Awa Mbemba', identifiant: 'awa', mdp: 'initial1', pin: '112233', role: 'gestionnaire' };
  const code = await inviter(page, awa);

  const contexte = await browser.newContext(TELEPHONE);
  const tel = await contexte.newPage();
  const demandesCode: string[] = [];
  tel.on('request', (r) => r.url().includes('/api/wifi/rejoindre') && demandesCode.push(r.url()));
  await tel.goto(adresseLan(port, `/rejoindre-equipe?invite=${code}`));
  expect(await tel.evaluate(() => ({ sur: isSecureContext, subtle: typeof crypto.subtle, uuid: typeof crypto.randomUUID }))).toEqual({
    sur: false,
    subtle: 'undefined',
    uuid: 'undefined',
  });
  const ecran = tel.getByTestId('ecran-rejoindre-equipe');
  await expect(ecran.getByRole('heading', { level: 2 })).toHaveText("Rejoindre l'équipe");
  await expect(ecran).toContainText('KORVAL Festivo Pro · Saveurs du Fleuve');
  await expect(tel.getByTestId('wifi-input-code')).toHaveValue(code);
  await tel.screenshot({ path: info.outputPath('rejoindre.png') });
  // The join face meets the same accessibility bar as the owner's screens.
  const axe = await new AxeBuilder({ page: tel }).withTags(['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa']).setLegacyMode(true).analyze();
  expect(axe.violations.filter((v) => v.impact === 'serious' || v.impact === 'critical').map((v) => v.id)).toEqual([]);

  // Five digits: refused in the browser, nothing asked of the server.
  await tel.getByTestId('wifi-input-code').fill('1234a5');
  await expect(tel.getByTestId('wifi-input-code')).toHaveValue('12345');
  await tel.getByTestId('btn-verifier-invitation-wifi').click();
  await expect(tel.getByTestId('erreur-rejoindre')).toHaveText("Saisissez le code d'invitation à 6 chiffres fourni par le Propriétaire.");
  expect(demandesCode).toEqual([]);

  await tel.getByTestId('wifi-input-code').fill(code);
  await tel.getByTestId('btn-verifier-invitation-wifi').click();
  await expect(tel.getByTestId('info-rejoindre')).toHaveText(
    'Invitation validée pour Awa Mbemba. Connectez-vous et personnalisez immédiatement votre mot de passe et votre PIN.',
  );
  await expect(ecran.getByRole('heading', { level: 2 })).toHaveText('Connexion collaborateur');
  await expect(tel.getByTestId('wifi-login-identifiant')).toHaveValue('awa');
  await expect(tel.getByTestId('bloc-personnalisation-premier-acces')).toBeVisible();
  await tel.getByTestId('wifi-login-mdp').fill(awa.mdp);
  await tel.getByTestId('wifi-login-pin').fill(awa.pin);
  await tel.getByTestId('wifi-new-mdp').fill('personnel9');
  await tel.getByTestId('wifi-new-mdp-confirm').fill('personnel9');
  await tel.getByTestId('wifi-new-pin').fill('112233');
  await tel.getByTestId('wifi-new-pin-confirm').fill('112233');
  await tel.getByTestId('btn-connexion-collaborateur-wifi').click();
  await expect(tel.getByTestId('erreur-rejoindre')).toHaveText('Choisissez un PIN personnel différent du PIN initial.');
  await tel.getByTestId('wifi-new-pin').fill('654321');
  await tel.getByTestId('wifi-new-pin-confirm').fill('654321');
  await tel.screenshot({ path: info.outputPath('premier-acces.png'), fullPage: true });
  const bouton = tel.getByTestId('btn-connexion-collaborateur-wifi');
  await expect(bouton).toHaveText("Enregistrer mes accès et ouvrir l'application");
  // The derivations run in plain script on this page: the button says so meanwhile (recorded as it changes, since
  // an idle machine may finish before a poll would look).
  await tel.evaluate(() => {
    const b = document.querySelector('[data-testid="btn-connexion-collaborateur-wifi"]')!;
    const vus: string[] = ((window as unknown as { __etatsBouton: string[] }).__etatsBouton = []);
    new MutationObserver(() => vus.push(`${b.textContent}|${(b as HTMLButtonElement).disabled}`)).observe(b, {
      subtree: true,
      characterData: true,
      childList: true,
      attributes: true,
    });
  });
  await bouton.click();

  const statut = tel.getByTestId('statut-wifi-secondaire');
  await expect(statut).toHaveText('Connecté au Wi-Fi équipe · Awa Mbemba (Gestionnaire)', { timeout: 30_000 });
  expect(await tel.evaluate(() => (window as unknown as { __etatsBouton: string[] }).__etatsBouton)).toContain(
    'Authentification sécurisée...|true',
  );
  await expect(tel.getByText('Wi-Fi synchronisé')).toBeVisible();

  await tel.reload();
  await expect(statut).toHaveText('Connecté au Wi-Fi équipe · Awa Mbemba (Gestionnaire)');

  // A change made during a drop is shown at once, counted, and reaches the principal once the Wi-Fi is back.
  await tel.getByTestId('acces-module1').click();
  let retablir = await couper(contexte);
  await saisirEvenement(tel, 'Mariage Koumba');
  await expect(tel.getByTestId('message-info-module')).toContainText('Hors ligne : opération mise en brouillon local');
  // A phone's list shows the reference, amount and status: the new row is there, the name is checked below.
  await expect(lignes(tel)).toHaveCount(1);
  await expect(tel.getByTestId('compteur-brouillons-wifi')).toHaveText('· 1 opération(s) en attente');
  await expect(statut).toContainText('Hors ligne (brouillons locaux actifs) · Awa Mbemba');
  await tel.screenshot({ path: info.outputPath('espace-hors-ligne.png') });
  await retablir();
  const retour = Date.now();
  await expect(tel.getByTestId('compteur-brouillons-wifi')).toHaveCount(0, { timeout: 8_000 });
  expect(Date.now() - retour).toBeLessThan(6_000);
  await expect.poll(() => nomsChezPrincipal(page), { timeout: 10_000 }).toEqual(['Mariage Koumba']);
  await expect(statut).toContainText('Connecté au Wi-Fi équipe');

  // Three changes queued; the network fails again at the first: all three stay, in order.
  retablir = await couper(contexte);
  for (const [i, nom] of ['Baptême Ngoma', 'Séminaire Total', 'Dot Malonga'].entries()) {
    await saisirEvenement(tel, nom);
    await expect(lignes(tel)).toHaveCount(2 + i);
  }
  await expect(tel.getByTestId('compteur-brouillons-wifi')).toHaveText('· 3 opération(s) en attente');
  await tel.getByTestId('btn-sync-wifi-maintenant').click();
  await tel.waitForTimeout(500);
  expect((await fileStockee(tel)).map((m) => m.record?.client_nom)).toEqual(['Baptême Ngoma', 'Séminaire Total', 'Dot Malonga']);
  await expect(tel.getByTestId('compteur-brouillons-wifi')).toHaveText('· 3 opération(s) en attente');
  await retablir();
  await tel.getByTestId('btn-sync-wifi-maintenant').click();
  await expect(tel.getByTestId('compteur-brouillons-wifi')).toHaveCount(0);
  await expect
    .poll(() => nomsChezPrincipal(page), { timeout: 10_000 })
    .toEqual(['Baptême Ngoma', 'Dot Malonga', 'Mariage Koumba', 'Séminaire Total']);
  await expect(lignes(tel)).toHaveCount(4);

  // Revoked on the principal: back to the join screen at the next exchange.
  await page.getByTestId('table-appareils').getByRole('button', { name: 'Révoquer cet appareil' }).click();
  await expect(tel.getByTestId('erreur-rejoindre')).toHaveText('Session révoquée par le Propriétaire.', { timeout: 10_000 });
  await expect(tel.getByTestId('banniere-wifi-secondaire')).toHaveCount(0);
  await contexte.close();
});

test('refus de rôle pendant le rejeu, et conflit de version réglé depuis le navigateur', async ({ page, hote, browser }) => {
  test.setTimeout(180_000);
  await installerProprietaire(page, hote.url);
  const port = await demarrerPartage(page);
  const koffi = { nom: 'Koffi Ndinga', identifiant: 'koffi', mdp: 'initial1', pin: '112233', role: 'operateur' };
  const code = await inviter(page, koffi);
  const a = await browser.newContext();
  const pageA = await a.newPage();
  await rejoindre(pageA, port, code, koffi, { mdp: 'personnel9', pin: '654321' });
  await pageA.getByTestId('acces-module1').click();
  await saisirEvenement(pageA, 'Mariage Koumba');
  await expect(pageA.getByTestId('message-info-module')).toContainText('Enregistrement');
  await expect.poll(() => nomsChezPrincipal(page), { timeout: 10_000 }).toEqual(['Mariage Koumba']);
  const id = (await lireTable(page, 'evenements_devis'))[0].id;

  // A deletion left in this browser's queue by this account while it was a manager; replayed for an operator, it is
  // refused and dropped.
  const compte = (await lireTable(page, 'comptes')).find((c) => c.identifiant === 'koffi')!;
  await deposerFile(pageA, { id: String(compte.id), nom: koffi.nom }, [
    { op_uuid: 'op-suppression-gerant', type: 'delete', table: 'evenements_devis', id, cree_le: new Date().toISOString() },
  ]);
  await pageA.reload();
  await expect(pageA.getByTestId('banniere-wifi-secondaire')).toBeVisible();
  await expect.poll(() => fileStockee(pageA), { timeout: 10_000 }).toEqual([]);
  await pageA.getByTestId('acces-module1').click();
  await expect(lignes(pageA)).toHaveCount(1);
  expect(await nomsChezPrincipal(page)).toEqual(['Mariage Koumba']);

  // The same record edited on a second browser while the first is cut off: the replay meets a 409.
  const b = await browser.newContext();
  const pageB = await b.newPage();
  await connecterDirect(pageB, port, 'koffi', 'personnel9', '654321');
  const retablir = await couper(a);
  await pageA.getByTestId('liste-module1').getByRole('button', { name: 'Ouvrir' }).click();
  await pageA.getByTestId('modifier-fiche-module1').click();
  await pageA.getByTestId('champ-client_nom').fill('Mariage Koumba (salle A)');
  await pageA.getByTestId('champ-client_nom').press('Enter');
  await expect(pageA.getByTestId('compteur-brouillons-wifi')).toHaveText('· 1 opération(s) en attente');

  await pageB.getByTestId('acces-module1').click();
  await pageB.getByTestId('liste-module1').getByRole('button', { name: 'Ouvrir' }).click();
  await pageB.getByTestId('modifier-fiche-module1').click();
  await pageB.getByTestId('champ-client_nom').fill('Mariage Koumba (salle B)');
  await pageB.getByTestId('champ-client_nom').press('Enter');
  await expect.poll(() => nomsChezPrincipal(page), { timeout: 10_000 }).toEqual(['Mariage Koumba (salle B)']);

  await retablir();
  const fenetre = pageA.getByTestId('modal-conflits-sync');
  await expect(fenetre).toBeVisible({ timeout: 10_000 });
  await expect(fenetre).toContainText('Conflit Wi-Fi (HTTP 409)');
  await expect(fenetre).toContainText('Mariage Koumba (salle A)');
  await expect(fenetre).toContainText('Mariage Koumba (salle B)');
  expect(await fileStockee(pageA)).toEqual([]);
  await pageA.getByTestId('conflit-garder-local').click();
  await expect(fenetre).toHaveCount(0);
  await expect.poll(() => nomsChezPrincipal(page), { timeout: 10_000 }).toEqual(['Mariage Koumba (salle A)']);
  await expect(lignes(pageA).first()).toContainText('Mariage Koumba (salle A)');
  await a.close();
  await b.close();
});
