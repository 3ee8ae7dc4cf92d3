// Encrypted backup through the real headless host: the file lands under the test HOME, a wrong phrase changes
// nothing, the right one brings every record back.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { expect, test } from './hote';
import { cheminAnnonce, ouvrirParametres } from './echanges';
import { lireTable } from './support/base.mjs';
import { installerProprietaire } from './parcours';

test.use({ viewport: { width: 1280, height: 900 } });

const T1 = 'evenements_devis';

test('export, change, restore with a wrong then the right phrase', async ({ page, hote }) => {
  await installerProprietaire(page, hote.url);
  await page.getByTestId('charger-exemples-accueil').click();
  await expect(page.getByTestId('total-enregistrements')).toHaveText('15');
  const avant = await lireTable(page, T1);
  await ouvrirParametres(page);

  await page.getByTestId('btn-exporter-sauvegarde').click();
  const modal = page.getByRole('dialog', { name: 'Sauvegarde chiffrée AES-256-GCM' });
  await expect(modal).toBeVisible();
  await expect(modal.getByRole('heading')).toHaveText('Exporter une sauvegarde chiffrée');
  await expect(modal).toContainText(
    'Chiffrement local AES-256-GCM (PBKDF2 600 000 itérations). Conservez soigneusement cette phrase secrète.',
  );
  await expect(page.getByTestId('input-phrase-sauvegarde')).toBeFocused();
  await page.getByTestId('input-phrase-sauvegarde').fill('12345');
  await page.getByTestId('confirmer-sauvegarde').click();
  await expect(modal.getByRole('alert')).toHaveText('La phrase secrète doit contenir au moins 6 caractères.');
  await page.getByTestId('input-phrase-sauvegarde').fill('Pointe-Noire 2026');
  await expect(modal.getByText('La phrase secrète doit contenir au moins 6 caractères.')).toBeHidden();
  // A typo in the confirmation stops the backup before anything is written.
  await page.getByTestId('input-confirmation-sauvegarde').fill('Pointe-Noire 2062');
  await page.getByTestId('confirmer-sauvegarde').click();
  await expect(modal.getByRole('alert')).toHaveText('Les deux saisies de la phrase secrète ne correspondent pas.');
  await page.getByTestId('input-confirmation-sauvegarde').fill('Pointe-Noire 2026');
  await page.screenshot({ path: test.info().outputPath('modal-export.png') });
  await page.getByTestId('confirmer-sauvegarde').click();
  const chemin = await cheminAnnonce(page, 'Sauvegarde chiffrée AES-256-GCM créée. Fichier enregistré dans : ');
  await expect(modal).toBeHidden();
  expect(chemin).toMatch(new RegExp(`^${join(hote.home, 'Documents', 'KORVAL Festivo Pro')}/fsv-sauvegarde-\\d+\\.korval\\.json$`));
  const fichier = readFileSync(chemin);
  const enveloppe = JSON.parse(fichier.toString('utf8'));
  expect(Object.keys(enveloppe)).toEqual(['version', 'algorithme', 'kdf', 'iterations', 'sel', 'iv', 'donnees']);
  expect(enveloppe).toMatchObject({ version: 1, algorithme: 'AES-256-GCM', kdf: 'PBKDF2-SHA-256', iterations: 600000 });
  expect(fichier.toString('utf8')).toBe(JSON.stringify(enveloppe, null, 2));

  // Change the data: the samples go.
  await page.getByTestId('btn-effacer-exemples').click();
  await expect(page.getByTestId('message-parametres')).toContainText('15 exemples supprimés');
  expect(await lireTable(page, T1)).toEqual([]);

  const restaurer = async (phrase: string) => {
    await page
      .getByTestId('input-restaurer-sauvegarde')
      .setInputFiles({ name: 'sauvegarde.korval.json', mimeType: 'application/json', buffer: fichier });
    await expect(modal.getByRole('heading')).toHaveText('Restaurer une sauvegarde chiffrée');
    await expect(page.getByTestId('input-phrase-sauvegarde')).toHaveValue('');
    await page.getByTestId('input-phrase-sauvegarde').fill(phrase);
    await page.getByTestId('confirmer-sauvegarde').click();
  };

  await restaurer('Pointe-Noire 2025');
  await expect(modal.getByRole('alert')).toHaveText('Phrase secrète incorrecte ou fichier de sauvegarde invalide.', { timeout: 20_000 });
  expect(await lireTable(page, T1)).toEqual([]);
  await page.screenshot({ path: test.info().outputPath('modal-restauration-refusee.png') });
  await modal.getByRole('button', { name: 'Annuler' }).click();
  await expect(modal).toBeHidden();

  // A file of another program: same refusal, nothing changed.
  await page
    .getByTestId('input-restaurer-sauvegarde')
    .setInputFiles({ name: 'autre.json', mimeType: 'application/json', buffer: Buffer.from('{"tables":{}}') });
  await page.getByTestId('input-phrase-sauvegarde').fill('Pointe-Noire 2026');
  await page.getByTestId('confirmer-sauvegarde').click();
  await expect(modal.getByRole('alert')).toHaveText('Phrase secrète incorrecte ou fichier de sauvegarde invalide.');
  await page.keyboard.press('Escape');
  await expect(modal).toBeHidden();

  await restaurer('Pointe-Noire 2026');
  await expect(page.getByTestId('message-parametres')).toContainText('Sauvegarde restaurée : 5 module(s), 15 fiche(s).', {
    timeout: 20_000,
  });
  await expect(modal).toBeHidden();
  expect(await lireTable(page, T1)).toEqual(avant);

  await page.getByRole('button', { name: 'Accueil' }).click();
  await expect(page.getByTestId('total-enregistrements')).toHaveText('15');
  await page.getByRole('button', { name: 'Audit' }).click();
  await expect(page.getByTestId('ecran-journal').getByRole('row', { name: /RESTAURATION_SAUVEGARDE/ })).toHaveCount(1);
});
