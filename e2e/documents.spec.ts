import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync } from 'node:fs';
import { join } from 'node:path';
import type { Page } from '@playwright/test';
import { test, expect } from './hote';
import { ouvrirAvecCompte } from './parcours';
import { enveloppe } from './support/base.mjs';

const ARTEFACTS = join(import.meta.dirname, '..', 'test-results', 'documents');

/** n events whose amounts and texts exercise the documents (accents, « », & and <). */
function evenements(n: number) {
  const maintenant = Date.now();
  return Array.from({ length: n }, (_, i) => ({
    ...enveloppe(`ev-${i}`, new Date(maintenant - i * 1000).toISOString()),
    numero_evenement: `EVE-2026-${String(i + 1).padStart(3, '0')}`,
    type_evenement: 'Mariage',
    client_nom: i === 0 ? 'Famille « Ngoma » & <Fils>' : `Client ${i + 1}`,
    date_evenement: '12/12/2026',
    quantite: 200,
    prix_unitaire: 15000,
    montant_total: 3000000,
    montant_verse: 1000000,
    reste_a_payer: 2000000,
    statut: 'Confirmé',
  }));
}

async function ouvrirModule1(page: Page, url: string, n: number) {
  await ouvrirAvecCompte(page, url, { evenements: evenements(n) });
  await page.getByTestId('acces-module1').click();
  await expect(page.getByTestId('module-module1')).toBeVisible();
}

test('a record sheet exported from the sheet view: saved under the test HOME, message naming the orientation, real PDF', async ({
  page,
  hote,
}) => {
  await ouvrirModule1(page, hote.url, 1);
  await page.getByTestId('liste-module1').getByRole('button', { name: 'Ouvrir' }).click();
  await expect(page.getByTestId('fiche-module1')).toBeVisible();
  await expect(page.getByTestId('orientation-fiche-portrait')).toHaveAttribute('aria-checked', 'true');
  await page.getByTestId('pdf-module1').click();
  const message = page.getByTestId('message-info-module');
  await expect(message).toContainText('Fichier enregistré dans : ', { timeout: 30_000 });
  const texte = (await message.locator('span').textContent()) ?? '';
  const m = /^Fichier enregistré dans : (.*module1-portrait-\d{13}\.pdf) \(Portrait \(A4 vertical\)\)$/.exec(texte);
  expect(m, texte).not.toBeNull();
  const chemin = m![1];
  expect(chemin.startsWith(join(hote.home, 'Documents', 'KORVAL Festivo Pro'))).toBe(true);
  expect(existsSync(chemin)).toBe(true);
  const pdf = execFileSync('pdftotext', ['-layout', chemin, '-'], { encoding: 'utf8' });
  expect(pdf).toContain('ÉVÉNEMENT / DEVIS');
  expect(pdf).toContain('Famille « Ngoma » & <Fils>');
  expect(pdf).toContain('3 000 000 FCFA');
  expect(pdf).toContain('A4 Portrait · Page 1 sur 1');

  // The second export reuses the loaded generator; landscape is remembered for record sheets.
  await page.getByTestId('orientation-fiche-landscape').click();
  await page.getByTestId('pdf-module1').click();
  await expect(message.locator('span')).toHaveText(/module1-landscape-\d{13}\.pdf \(Paysage \(A4 horizontal\)\)$/, { timeout: 30_000 });
});

test('the A4 viewer of a 17-record statement: pages, zoom, orientation, Escape', async ({ page, hote }) => {
  await page.setViewportSize({ width: 1280, height: 900 });
  await ouvrirModule1(page, hote.url, 17);
  await page.getByTestId('orientation-liste-portrait').click();
  await page.getByTestId('apercu-module1').click();
  const viewer = page.getByTestId('visualiseur-a4-interne');
  await expect(viewer).toHaveAttribute('data-pdf-source', 'a4-proportionnel');
  await expect(viewer).toHaveAccessibleName('Visualiseur PDF A4 : État — Événements, devis et acomptes');
  await expect(page.getByTestId('doc-page-ind')).toHaveText('Page 1 / 2');
  await expect(page.getByTestId('doc-page-prec')).toBeDisabled();
  await expect(page.getByTestId('apercu-feuille-a4').locator('tbody tr')).toHaveCount(16);
  mkdirSync(ARTEFACTS, { recursive: true });
  await page.screenshot({ path: join(ARTEFACTS, 'visualiseur-portrait.png') });
  await page.getByTestId('doc-page-suiv').click();
  await expect(page.getByTestId('doc-page-ind')).toHaveText('Page 2 / 2');
  // Last page: one row, the totals row and the signature block.
  await expect(page.getByTestId('apercu-feuille-a4').locator('tbody tr')).toHaveCount(2);
  await expect(page.getByTestId('apercu-feuille-a4')).toContainText('TOTAL (17)');
  await expect(page.getByTestId('apercu-feuille-a4')).toContainText('51 000 000 FCFA');
  await expect(page.getByTestId('apercu-feuille-a4')).toContainText('Signature et cachet');
  await expect(page.getByTestId('doc-page-suiv')).toBeDisabled();

  for (let i = 0; i < 20; i++) await page.getByTestId('doc-zoom-plus').click();
  await expect(page.getByTestId('doc-zoom-pct')).toHaveText('200 %');

  await page.getByTestId('orientation-apercu-landscape').click();
  await expect(page.getByTestId('doc-page-ind')).toHaveText('Page 1 / 2');
  await expect(page.getByTestId('doc-zoom-fit')).toHaveAttribute('aria-pressed', 'true');
  await expect(page.getByTestId('apercu-feuille-a4')).toContainText('9 colonnes');
  await page.screenshot({ path: join(ARTEFACTS, 'visualiseur-paysage.png') });
  await expect(page.getByTestId('orientation-liste-landscape')).toHaveAttribute('aria-checked', 'true');

  await page.keyboard.press('Escape');
  await expect(viewer).toHaveCount(0);
  await expect(page.getByTestId('module-module1')).toBeVisible();
});

test('printing a list statement from the viewer writes the escaped print page into a hidden frame; sharing saves it', async ({
  page,
  hote,
}) => {
  await ouvrirModule1(page, hote.url, 3);
  await page.getByTestId('apercu-module1').click();
  await page.getByTestId('apercu-imprimer').click();
  await expect(page.getByTestId('visualiseur-a4-interne').getByRole('status')).toHaveText(
    "Aperçu d'impression A4 envoyé vers l'imprimante. (Paysage (A4 horizontal))",
  );
  const cadre = page.locator('iframe[aria-hidden="true"]').contentFrame();
  await expect(cadre.locator('h1')).toHaveText('État — Événements, devis et acomptes');
  await expect(cadre.locator('tbody tr')).toHaveCount(4);
  await expect(cadre.locator('tbody')).toContainText('Famille « Ngoma » & <Fils>');
  await expect(cadre.locator('.cloture')).toHaveText('A4 Paysage · Page 1 / 1');

  // Sharing a statement from the desktop saves it under the viewer's fixed name and gives the path.
  await page.getByTestId('apercu-partager').click();
  const attendu = join(hote.home, 'Documents', 'KORVAL Festivo Pro', 'module1-landscape.pdf');
  await expect(page.getByTestId('visualiseur-a4-interne').getByRole('status')).toHaveText(`Fichier prêt à partager : ${attendu}`, {
    timeout: 30_000,
  });
  expect(existsSync(attendu)).toBe(true);
});

test('settings orientation block, alignment mode and the blank form', async ({ page, hote }) => {
  await ouvrirModule1(page, hote.url, 2);
  await page.getByTestId('alignement-cellules-module1').click();
  const barre = page.getByRole('toolbar', { name: 'Alignement et espacement des cellules du tableau' });
  await expect(barre).toContainText('Ligne 1 · N° dossier / devis');
  await page.getByRole('columnheader', { name: 'Client ou entreprise' }).click();
  await expect(barre).toContainText('En-tête · Client ou entreprise');
  await barre.getByRole('button', { name: 'Droite' }).click();
  await barre.getByRole('button', { name: 'Confort' }).click();
  await expect(page.getByTestId('alignement-cellules-module1')).toHaveText('Alignement (1)');
  const cellule = page.getByTestId('liste-module1').locator('tbody tr[data-id]').first().locator('td').nth(3);
  await expect(cellule).toHaveCSS('text-align', 'right');
  await expect(cellule).toHaveCSS('padding-top', '14px');
  // The keyboard picks a cell as well as the pointer does.
  await page.getByTestId('liste-module1').locator('tbody tr[data-id]').nth(1).locator('td').nth(2).focus();
  await page.keyboard.press('Enter');
  await expect(barre).toContainText('Ligne 2 · ');

  await page.getByTestId('fiche-vierge-module1').click();
  await expect(page.getByTestId('message-info-module').locator('span')).toHaveText(
    /^Fichier enregistré dans : .*fiche-vierge-module1-landscape\.pdf \(Paysage \(A4 horizontal\)\)$/,
    { timeout: 30_000 },
  );

  await page.getByTestId('bouton-parametres').click();
  const bloc = page.getByTestId('bloc-orientation-parametres');
  await expect(bloc).toBeVisible();
  await bloc.getByTestId('orientation-parametres-vierge-portrait').click();
  await expect(page.getByTestId('message-parametres')).toContainText('Orientation des fiches vierges enregistrée : Portrait.');
  await bloc.getByRole('button', { name: 'Rétablir les recommandations (Portrait / Paysage)' }).click();
  await expect(page.getByTestId('message-parametres')).toContainText(
    'Orientations recommandées rétablies (Portrait pour fiches, Paysage pour états et fiches vierges).',
  );
  await expect(bloc.getByTestId('orientation-parametres-vierge-landscape')).toHaveAttribute('aria-checked', 'true');
});
