import { readFileSync } from 'node:fs';
import { test, expect } from './hote';
import { ouvrirAvecCompte } from './parcours';

test('CSV export of the samples then re-import doubles the records', async ({ page, hote }) => {
  await ouvrirAvecCompte(page, hote.url);
  await page.getByTestId('charger-exemples-accueil').click();
  await expect(page.getByTestId('total-enregistrements')).toHaveText('15');
  await page.getByTestId('acces-module1').click();
  await expect(page.getByTestId('comptage-module1')).toHaveText('3 éléments (exemples)');

  await page.getByTestId('csv-export-module1').click();
  const message = page.getByTestId('message-info-module').locator('span');
  await expect(message).toHaveText(/^3 ligne\(s\) CSV exportée\(s\)\. Fichier enregistré dans : .*module1-\d{2}-\d{2}-\d{4}\.csv$/);
  const chemin = /Fichier enregistré dans : (.*)$/.exec((await message.textContent())!)![1];
  const texte = readFileSync(chemin, 'utf8');
  expect(texte.startsWith("\uFEFFN° dossier / devis;Type d'événement;Client ou entreprise;")).toBe(true);
  expect(texte.split('\r\n')).toHaveLength(4);

  await page.getByTestId('csv-import-module1').setInputFiles(chemin);
  await expect(message).toHaveText('3 ligne(s) importée(s) depuis le fichier CSV.');
  await expect(page.getByTestId('comptage-module1')).toHaveText('6 éléments');
  // Same references, calculated totals recomputed.
  await page.getByTestId('recherche-module1').fill('EVE-2026-011');
  await expect(page.getByTestId('liste-module1').locator('tbody tr[data-id]')).toHaveCount(2);
  await expect(page.getByTestId('liste-module1').locator('tbody tr[data-id]').first()).toContainText('3 000 000 FCFA');

  // A file that is not UTF-8 saves nothing.
  await page.getByTestId('csv-import-module1').setInputFiles({
    name: 'latin1.csv',
    mimeType: 'text/csv',
    buffer: Buffer.from([0x63, 0x6c, 0x69, 0x65, 0x6e, 0x74, 0x5f, 0x6e, 0x6f, 0x6d, 0x0a, 0xc9, 0x76, 0xe9, 0x6e, 0x65]),
  });
  await expect(message).toHaveText("Impossible de lire ce fichier CSV. Vérifiez l'encodage UTF-8 et les colonnes.");
  await page.getByTestId('recherche-module1').fill('');
  await expect(page.getByTestId('comptage-module1')).toHaveText('6 éléments');
});

test('a reader exports but does not see the import', async ({ page, hote }) => {
  await ouvrirAvecCompte(page, hote.url, { role: 'lecteur' });
  await page.getByTestId('acces-module1').click();
  await expect(page.getByTestId('module-module1')).toBeVisible();
  await expect(page.getByTestId('csv-import-module1')).toHaveCount(0);
  await expect(page.getByTestId('csv-export-module1')).toBeDisabled();
});
