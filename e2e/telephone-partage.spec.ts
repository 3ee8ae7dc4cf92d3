// One phone shared by two staff accounts against the real host: a change queued offline by one account never leaves
// under the other's session, the join screen says whose changes wait on the phone, and they leave under their own
// account when it signs in again; a waiting queue is discarded only after a confirmation, and the queue of the
// former unkeyed format leaves only when the person signing in claims it.
import AxeBuilder from '@axe-core/playwright';
import type { Page, Request } from '@playwright/test';
import {
  connecterDirect,
  connexionDirecte,
  couper,
  demarrerPartage,
  fileStockee,
  filesStockees,
  inviter,
  LANCEMENT_LAN,
  premierAcces,
  rejoindre,
  saisirEvenement,
} from './collaborateur-outils';
import { installerProprietaire } from './parcours';
import { expect, test } from './hote';
import { lireTable } from './support/base.mjs';

test.use({ launchOptions: LANCEMENT_LAN });

const TELEPHONE = { viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true };
const AWA = { nom: 'Awa Mbemba', identifiant: 'awa', mdp: 'initial1', pin: '112233', role: 'gestionnaire' };
const BEN = { nom: 'Ben Loemba', identifiant: 'ben', mdp: 'initial2', pin: '445566', role: 'gestionnaire' };
const PERSO_AWA = { mdp: 'personnel9', pin: '654321' };
const PERSO_BEN = { mdp: 'personnel8', pin: '778899' };

const nomsChezPrincipal = async (page: Page) => (await lireTable(page, 'evenements_devis')).map((f) => String(f.client_nom)).sort();
const suppressionsJournal = async (page: Page) =>
  (await lireTable(page, 'journal')).filter((e) => e.action === 'SUPPRESSION_GROUPEE').map((e) => e.utilisateur);
const jetonDe = (page: Page) => page.evaluate(() => sessionStorage.getItem('korval-wifi-secondary-token') ?? '');

/** Every change that reached the server from the phone, with the session token it went under. */
function espionnerEnvois(page: Page) {
  const envois: { jeton: string; op: string }[] = [];
  page.on('requestfinished', (r: Request) => {
    if (!r.url().includes('/api/wifi/mutate')) return;
    const corps = r.postDataJSON() as { op_uuid?: string } | null;
    envois.push({ jeton: (r.headers().authorization ?? '').replace('Bearer ', ''), op: String(corps?.op_uuid) });
  });
  return envois;
}

async function deconnecter(tel: Page) {
  await tel.getByTestId('btn-deconnexion-wifi').click();
  await expect(tel.getByTestId('ecran-rejoindre-equipe')).toBeVisible();
}

/** From the phone's row action sheet, confirmed. */
async function supprimerPremiereFiche(tel: Page) {
  await tel
    .getByTestId('liste-module1')
    .getByRole('button', { name: /^Actions pour / })
    .first()
    .click();
  await tel.getByTestId('menu-actions-ligne-module1').getByRole('button', { name: 'Supprimer' }).click();
  await tel.getByTestId('confirmer-suppression').click();
}

test('deux comptes sur un téléphone : la suppression hors ligne du premier ne part que sous son propre compte', async ({
  page,
  hote,
  browser,
}, info) => {
  test.setTimeout(240_000);
  await installerProprietaire(page, hote.url, { structure: 'Saveurs du Fleuve' });
  const port = await demarrerPartage(page);
  // Both invitations before anyone joins, and published (one exchange cycle) before Awa's first access changes the
  // server's lists.
  const codeAwa = await inviter(page, AWA);
  const codeBen = await inviter(page, BEN, codeAwa);
  await page.waitForTimeout(3_000);
  const contexte = await browser.newContext(TELEPHONE);
  const tel = await contexte.newPage();
  const envois = espionnerEnvois(tel);
  await rejoindre(tel, port, codeAwa, AWA, PERSO_AWA);
  const jetonAwa = await jetonDe(tel);

  await tel.getByTestId('acces-module1').click();
  await saisirEvenement(tel, 'Mariage Koumba');
  await expect.poll(() => nomsChezPrincipal(page), { timeout: 10_000 }).toEqual(['Mariage Koumba']);

  // Awa deletes it during a Wi-Fi drop, then signs out with the change still queued.
  const retablir = await couper(contexte);
  await supprimerPremiereFiche(tel);
  await expect(tel.getByTestId('compteur-brouillons-wifi')).toHaveText('· 1 opération(s) en attente');
  const [suppression] = await fileStockee(tel);
  expect(suppression).toMatchObject({ type: 'delete' });
  await deconnecter(tel);
  await retablir();

  const attente = tel.getByTestId('file-en-attente');
  await expect(attente).toHaveText(
    /^1 modification de Awa Mbemba attend sur ce téléphone\. Elle partira à sa prochaine connexion ici ; si son accès a été révoqué, elle reste jusqu'à ce que vous l'abandonniez\./,
  );
  await tel.screenshot({ path: info.outputPath('rejoindre-file-en-attente.png'), fullPage: true });
  const axe = await new AxeBuilder({ page: tel }).withTags(['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa']).setLegacyMode(true).analyze();
  expect(axe.violations.filter((v) => v.impact === 'serious' || v.impact === 'critical').map((v) => v.id)).toEqual([]);

  // Ben signs in on the same page, never reloaded, and works through several exchange cycles: Awa's deletion stays on
  // the phone.
  await premierAcces(tel, codeBen, BEN, PERSO_BEN);
  const jetonBen = await jetonDe(tel);
  await tel.getByTestId('acces-module1').click();
  await saisirEvenement(tel, 'Baptême Ngoma');
  await expect.poll(() => nomsChezPrincipal(page), { timeout: 10_000 }).toEqual(['Baptême Ngoma', 'Mariage Koumba']);
  await tel.waitForTimeout(9_000);
  await tel.getByTestId('btn-sync-wifi-maintenant').click();
  await expect(tel.getByTestId('compteur-brouillons-wifi')).toHaveCount(0);
  expect(envois.filter((e) => e.jeton === jetonBen).map((e) => e.op)).not.toContain(suppression.op_uuid);
  expect(envois.filter((e) => e.op === suppression.op_uuid)).toEqual([]);
  expect(await nomsChezPrincipal(page)).toEqual(['Baptême Ngoma', 'Mariage Koumba']);
  expect(await suppressionsJournal(page)).toEqual([]);

  // Still waiting once Ben has left; Awa's own next sign-in sends it, under her session and her name.
  await deconnecter(tel);
  await expect(attente).toContainText('1 modification de Awa Mbemba attend sur ce téléphone.');
  await connexionDirecte(tel, 'awa', PERSO_AWA.mdp, PERSO_AWA.pin);
  const jetonAwa2 = await jetonDe(tel);
  await expect.poll(() => nomsChezPrincipal(page), { timeout: 12_000 }).toEqual(['Baptême Ngoma']);
  expect(await suppressionsJournal(page)).toEqual(['awa']);
  expect(envois.filter((e) => e.op === suppression.op_uuid).map((e) => e.jeton)).toEqual([jetonAwa2]);
  expect([jetonAwa, jetonBen]).not.toContain(jetonAwa2);
  expect(await filesStockees(tel)).toEqual({});
  await deconnecter(tel);
  await expect(attente).toHaveCount(0);
  await contexte.close();
});

test('une file en attente ne s’abandonne qu’après confirmation ; l’ancienne file sans auteur attend qu’on la reprenne', async ({
  page,
  hote,
  browser,
}, info) => {
  test.setTimeout(180_000);
  await installerProprietaire(page, hote.url);
  const port = await demarrerPartage(page);
  const code = await inviter(page, BEN);
  const contexte = await browser.newContext(TELEPHONE);
  const tel = await contexte.newPage();
  const envois = espionnerEnvois(tel);
  await rejoindre(tel, port, code, BEN, PERSO_BEN);

  // Two events queued offline, then signed out: the join screen offers to discard them, and asks first.
  await tel.getByTestId('acces-module1').click();
  const retablir = await couper(contexte);
  await saisirEvenement(tel, 'Dot Malonga');
  await saisirEvenement(tel, 'Séminaire Total');
  await expect(tel.getByTestId('compteur-brouillons-wifi')).toHaveText('· 2 opération(s) en attente');
  await deconnecter(tel);
  await retablir();
  const attente = tel.getByTestId('file-en-attente');
  await expect(attente).toContainText('2 modifications de Ben Loemba attendent sur ce téléphone.');
  await attente.getByRole('button', { name: 'Abandonner…' }).click();
  await expect(tel.getByTestId('question-file-en-attente')).toHaveText(
    "Abandonner les 2 modifications de Ben Loemba ? Elles ne seront jamais envoyées à l'appareil maître.",
  );
  await tel.screenshot({ path: info.outputPath('rejoindre-abandon.png'), fullPage: true });
  await attente.getByRole('button', { name: 'Garder' }).click();
  expect((await fileStockee(tel)).map((m) => m.record?.client_nom)).toEqual(['Dot Malonga', 'Séminaire Total']);
  await attente.getByRole('button', { name: 'Abandonner…' }).click();
  await attente.getByRole('button', { name: 'Abandonner définitivement' }).click();
  await expect(attente).toHaveCount(0);
  expect(await filesStockees(tel)).toEqual({});

  // A queue in the former unkeyed format: nobody knows who wrote it, so it waits until the person signing in says it
  // is theirs.
  await tel.evaluate(() => {
    const m = {
      op_uuid: 'op-ancienne-file',
      type: 'upsert',
      table: 'evenements_devis',
      record: { id: 'fiche-ancienne', client_nom: 'Fiançailles Bemba' },
      base_version: 0,
      cree_le: new Date().toISOString(),
    };
    localStorage.setItem('korval-wifi-offline-queue', JSON.stringify([m]));
  });
  await tel.reload();
  await expect(attente).toHaveText(/^1 modification d'auteur inconnu attend sur ce téléphone\./);
  await connecterDirect(tel, port, 'ben', PERSO_BEN.mdp, PERSO_BEN.pin);
  await tel.waitForTimeout(5_000);
  expect(envois.map((e) => e.op)).not.toContain('op-ancienne-file');
  await deconnecter(tel);

  await attente.getByRole('button', { name: 'Ce sont les miennes' }).click();
  await expect(tel.getByTestId('question-file-en-attente')).toContainText(
    "La modification d'auteur inconnu partira sous le compte avec lequel vous allez vous connecter",
  );
  await attente.getByRole('button', { name: 'Les envoyer sous mon compte' }).click();
  await expect(attente).toContainText("1 modification d'auteur inconnu reprise : elle partira sous le compte qui se connecte maintenant.");
  await tel.screenshot({ path: info.outputPath('rejoindre-reprise.png'), fullPage: true });
  await connexionDirecte(tel, 'ben', PERSO_BEN.mdp, PERSO_BEN.pin);
  await expect.poll(() => nomsChezPrincipal(page), { timeout: 12_000 }).toEqual(['Fiançailles Bemba']);
  expect(await lireTable(page, 'journal')).toContainEqual(
    expect.objectContaining({ utilisateur: 'ben', action: 'CREATION', cible: 'evenements_devis:fiche-ancienne' }),
  );
  await contexte.close();
});
