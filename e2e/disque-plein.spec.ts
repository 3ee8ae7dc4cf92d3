// A full disk under the sharing server, as the owner and a staff phone meet it: the queue journal is pointed at
// /dev/full, where every write fails with "no space left on device", as on a disk that filled up. The phone keeps
// its change and says why, the owner's team screen says the disk is full, and once there is room again the phone's
// queue drains into the owner's data and the alert goes.
import { rmSync, symlinkSync } from 'node:fs';
import { dirname, join } from 'node:path';
import type { Page } from '@playwright/test';
import { demarrerPartage, inviter, LANCEMENT_LAN, rejoindre, saisirEvenement } from './collaborateur-outils';
import { installerProprietaire } from './parcours';
import { expect, test } from './hote';
import { lireTable } from './support/base.mjs';

test.use({ launchOptions: LANCEMENT_LAN });

const TELEPHONE = { viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true };
const nomsChezPrincipal = async (page: Page) => (await lireTable(page, 'evenements_devis')).map((f) => String(f.client_nom)).sort();

test('disque plein : le téléphone garde sa modification, le propriétaire est prévenu, tout part une fois la place libérée', async ({
  page,
  hote,
  browser,
}, info) => {
  test.setTimeout(180_000);
  await page.setViewportSize({ width: 1366, height: 900 });
  await installerProprietaire(page, hote.url, { structure: 'Saveurs du Fleuve' });
  const port = await demarrerPartage(page);
  const awa = { nom: 'Awa Mbemba', identifiant: 'awa', mdp: 'initial1', pin: '112233', role: 'gestionnaire' };
  const code = await inviter(page, awa);
  const tel = await (await browser.newContext(TELEPHONE)).newPage();
  await rejoindre(tel, port, code, awa, { mdp: 'personnel9', pin: '654321' });

  // The server read its folder when sharing started; from now on every append to its journal meets a full disk.
  const journal = join(dirname(hote.home), 'data', 'KORVAL', 'com.korval.festivo', 'wifi_queue.json');
  rmSync(journal, { force: true });
  symlinkSync('/dev/full', journal);

  await tel.getByTestId('acces-module1').click();
  await saisirEvenement(tel, 'Mariage Koumba');
  await expect(tel.getByTestId('message-info-module')).toContainText(
    "Le disque de l'appareil maître est plein : modification non enregistrée pour l'instant.",
  );
  await expect(tel.getByTestId('compteur-brouillons-wifi')).toHaveText('· 1 opération(s) en attente');
  await expect(tel.getByTestId('statut-wifi-secondaire')).toContainText('Connecté au Wi-Fi équipe');
  await tel.screenshot({ path: info.outputPath('telephone-disque-plein.png') });

  const alerte = page.getByTestId('alerte-disque-plein');
  await expect(alerte).toHaveText(
    "Le disque de cet ordinateur est plein : les modifications de l'équipe sont refusées jusqu'à ce que de la place soit libérée. " +
      "Les téléphones les gardent et les renverront d'eux-mêmes.",
    { timeout: 10_000 },
  );
  await alerte.scrollIntoViewIfNeeded();
  await page.screenshot({ path: info.outputPath('equipe-disque-plein.png') });
  expect(await nomsChezPrincipal(page)).toEqual([]);

  // Room again: the phone's next synchronisation sends its queue, and the next pull clears the alert.
  rmSync(journal);
  await tel.getByTestId('btn-sync-wifi-maintenant').click();
  await expect(tel.getByTestId('compteur-brouillons-wifi')).toHaveCount(0, { timeout: 10_000 });
  await expect.poll(() => nomsChezPrincipal(page), { timeout: 10_000 }).toEqual(['Mariage Koumba']);
  await expect(alerte).toHaveCount(0, { timeout: 10_000 });
});
