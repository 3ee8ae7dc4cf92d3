// The invoices and credit notes issued on the owner's device, on a read-only staff member's browser: under their
// numbers on the event's sheet and in its file, their PDF as the owner's, the year's list and its CSV; never a
// button that issues one.
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import type { Locator, Page } from '@playwright/test';
import { demarrerPartage, inviter, LANCEMENT_LAN, rejoindre } from './collaborateur-outils';
import { installerProprietaire } from './parcours';
import { expect, test } from './hote';

test.use({ launchOptions: LANCEMENT_LAN });

const texteDuPdf = (chemin: string) => execFileSync('pdftotext', ['-layout', chemin, '-'], { encoding: 'utf8' });
/** The lines of a document that carry an amount, spaces evened out. */
const lignesMontants = (texte: string) =>
  texte
    .split('\n')
    .filter((l) => l.includes('FCFA'))
    .map((l) => l.trim().replace(/\s+/g, ' '));

async function ouvrirEvenement(page: Page, cle: string) {
  await page.getByTestId('nav-module1').click();
  await page.locator('tr', { hasText: cle }).getByRole('button', { name: 'Ouvrir' }).click();
  await expect(page.getByTestId('fiche-module1')).toBeVisible();
}

/** The owner issues from the event's sheet; the viewer opens on the issued piece. */
async function emettre(page: Page, bouton: 'emettre-facture' | 'emettre-avoir', attendu: string) {
  await page.getByTestId(bouton).click();
  if (bouton === 'emettre-avoir') await page.getByTestId('motif-avoir').fill('Nombre de convives porté à 250');
  await page.getByTestId('confirmer-emission').click();
  await expect(page.getByTestId('message-info-module')).toContainText(attendu);
  await expect(page.getByTestId('visualiseur-a4-interne')).toBeVisible();
}

/** The owner's copy of the document in the viewer, saved by the host: its text. */
async function textePdfProprietaire(page: Page, message: Locator): Promise<string> {
  await page.getByTestId('apercu-telecharger-pdf').click();
  await expect(message).toContainText('Fichier enregistré dans : ', { timeout: 30_000 });
  const chemin = /Fichier enregistré dans : (\S.*?\.pdf) \(/.exec((await message.textContent()) ?? '')![1];
  return texteDuPdf(chemin);
}

/** What a staff browser downloads when asked for a file: the file's name and its path on disk. */
async function telecharger(page: Page, bouton: Locator): Promise<{ nom: string; chemin: string }> {
  const [telechargement] = await Promise.all([page.waitForEvent('download'), bouton.click()]);
  return { nom: telechargement.suggestedFilename(), chemin: await telechargement.path() };
}

test('a read-only staff member sees the invoices the owner issued, their PDF and the year’s list', async ({
  page,
  hote,
  browser,
}, info) => {
  test.setTimeout(180_000);
  await page.setViewportSize({ width: 1366, height: 900 });
  await installerProprietaire(page, hote.url);
  await page.getByTestId('charger-exemples-accueil').click();
  await expect(page.getByTestId('total-enregistrements')).toHaveText('15');
  const annee = new Date().getFullYear();
  const facture = `FAC-${annee}-0001`;

  // Issued before sharing starts: it reaches the server with the first, full publication.
  const message = page.getByTestId('message-info-module');
  await ouvrirEvenement(page, 'EVE-2026-011');
  await emettre(page, 'emettre-facture', `Facture n° ${facture} émise`);
  const pdfProprietaire = await textePdfProprietaire(page, message);
  await page.keyboard.press('Escape');

  const port = await demarrerPartage(page);
  const ines = { nom: 'Inès Loubaki', identifiant: 'ines', mdp: 'initial1', pin: '112233', role: 'lecteur' };
  const code = await inviter(page, ines);
  const contexte = await browser.newContext({ viewport: { width: 1366, height: 900 }, acceptDownloads: true });
  const collegue = await contexte.newPage();
  await rejoindre(collegue, port, code, ines, { mdp: 'personnel9', pin: '654321' });

  // The event's sheet: the invoice under its number, read-only.
  await ouvrirEvenement(collegue, 'EVE-2026-011');
  const ouvrirFacture = collegue.getByTestId('facture-ouvrir');
  await expect(ouvrirFacture).toHaveText(`Facture n° ${facture}`);
  await expect(collegue.getByTestId('devis-client')).toBeVisible();
  await expect(collegue.getByTestId('emettre-facture')).toHaveCount(0);
  await expect(collegue.getByTestId('emettre-avoir')).toHaveCount(0);
  await collegue.getByTestId('fiche-module1').screenshot({ path: info.outputPath('fiche-collaborateur.png') });
  await ouvrirFacture.click();
  await expect(collegue.getByTestId('apercu-feuille-a4')).toContainText(`FACTURE N° ${facture}`);
  await collegue.getByTestId('visualiseur-a4-interne').screenshot({ path: info.outputPath('apercu-facture-collaborateur.png') });
  const pdf = await telecharger(collegue, collegue.getByTestId('apercu-telecharger-pdf'));
  expect(pdf.nom).toMatch(new RegExp(`^facture-${facture}-\\d{13}\\.pdf$`));
  const pdfCollegue = texteDuPdf(pdf.chemin);
  expect(pdfCollegue).toContain(`FACTURE N° ${facture}`);
  expect(pdfCollegue).toMatch(/Total de la facture\s+3 000 000 FCFA/);
  expect(pdfCollegue).toContain('CAI-2026-101 : 1 800 000 FCFA');
  expect(pdfCollegue).toContain('Reste à payer : 1 200 000 FCFA');
  expect(lignesMontants(pdfCollegue)).toEqual(lignesMontants(pdfProprietaire));
  await collegue.keyboard.press('Escape');

  // Issued while the staff member works: they come with the owner's next partial publication.
  await emettreApres(page);
  const avoir = `AV-${annee}-0001`;
  const seconde = `FAC-${annee}-0002`;
  await expect(ouvrirFacture).toHaveText(`Facture n° ${seconde}`, { timeout: 30_000 });
  await expect(collegue.getByTestId('emettre-avoir')).toHaveCount(0);

  // The year's list in the event file, and its CSV.
  await collegue.getByTestId('dossier-evenement').click();
  const liste = collegue.getByTestId('liste-pieces');
  await expect(liste.locator('tbody tr')).toHaveText([
    new RegExp(`^${facture}.*Famille Aubry & Delorme.*3 000 000 FCFA.*1 200 000 FCFA.*Annulée par avoir$`),
    new RegExp(`^${seconde}.*3 750 000 FCFA.*Émise$`),
    new RegExp(`^${avoir}.*-3 000 000 FCFA.*Annule ${facture}$`),
  ]);
  await expect(collegue.getByTestId('emettre-facture')).toHaveCount(0);
  await collegue.screenshot({ path: info.outputPath('dossier-collaborateur.png'), fullPage: true });
  const csv = await telecharger(collegue, liste.getByTestId('pieces-csv'));
  expect(csv.nom).toBe(`factures-avoirs-${annee}.csv`);
  await expect(collegue.getByTestId('message-dossier')).toContainText('3 pièce(s) exportée(s) en CSV.');
  expect(readFileSync(csv.chemin, 'utf8').split('\r\n')).toEqual([
    "\uFEFFNuméro;Type;Date d'émission;Événement;Client;Total HT;Taxe;Total;Réglé à l'émission;Solde à l'émission;Facture annulée;Motif",
    expect.stringMatching(
      new RegExp(`^${facture};Facture;\\d\\d/\\d\\d/${annee};EVE-2026-011;Famille Aubry & Delorme;3000000;0;3000000;1800000;1200000;;$`),
    ),
    expect.stringMatching(new RegExp(`^${seconde};Facture;.*;3750000;0;3750000;1800000;1950000;;$`)),
    expect.stringMatching(new RegExp(`^${avoir};Avoir;.*;-3000000;0;-3000000;0;0;${facture};Nombre de convives porté à 250$`)),
  ]);
  // On a staff phone the list stays inside the screen.
  await collegue.setViewportSize({ width: 390, height: 844 });
  // The phone layout follows the window's resize event a render later.
  await expect(collegue.locator('html')).toHaveClass(/korval-apk-phone/);
  await expect(liste).toBeVisible();
  expect(await collegue.evaluate(() => document.documentElement.scrollWidth - window.innerWidth)).toBeLessThanOrEqual(0);
  await liste.screenshot({ path: info.outputPath('liste-collaborateur-390.png') });
  await contexte.close();

  /** The owner cancels the invoice with a credit note, changes the event and invoices it again. */
  async function emettreApres(p: Page) {
    await p.keyboard.press('Escape');
    await ouvrirEvenement(p, 'EVE-2026-011');
    await emettre(p, 'emettre-avoir', `Avoir n° AV-${annee}-0001 émis`);
    await p.keyboard.press('Escape');
    await p.getByTestId('modifier-fiche-module1').click();
    await p.getByTestId('champ-quantite').fill('250');
    await p.getByTestId('bouton-enregistrer').click();
    await expect(p.getByTestId('champ-quantite')).toHaveCount(0);
    if (!(await p.getByTestId('fiche-module1').isVisible()))
      await p.locator('tr', { hasText: 'EVE-2026-011' }).getByRole('button', { name: 'Ouvrir' }).click();
    await emettre(p, 'emettre-facture', `Facture n° FAC-${annee}-0002 émise`);
    await p.keyboard.press('Escape');
  }
});
