import { execFileSync } from 'node:child_process';
import { mkdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import type { Locator, Page } from '@playwright/test';
import { test, expect } from './hote';
import { ouvrirAvecCompte } from './parcours';

const ARTEFACTS = join(import.meta.dirname, '..', 'test-results', 'documents-client-e2e');
const MOMO = 'MTN Mobile Money : 06 000 00 10';
const BANQUE = 'BCI Brazzaville — Traiteur Festivo — 30012 00001 12345678901 23';

/** Saves the document open in the viewer and answers its text as pdftotext reads it; also keeps a picture of page 1. */
async function enregistrerDepuisApercu(page: Page, message: Locator, nom: RegExp, image: string): Promise<string> {
  await expect(page.getByTestId('visualiseur-a4-interne')).toBeVisible();
  const lire = async () => ((await message.count()) > 0 ? ((await message.textContent()) ?? '') : '');
  const avant = await lire();
  await page.getByTestId('apercu-telecharger-pdf').click();
  await expect
    .poll(async () => (await lire()) !== avant && (await lire()).includes('Fichier enregistré dans : '), { timeout: 30_000 })
    .toBe(true);
  const texte = await lire();
  const chemin = /Fichier enregistré dans : (\S.*?\.pdf) \(/.exec(texte)?.[1] ?? '';
  expect(chemin, texte).toMatch(nom);
  execFileSync('pdftoppm', ['-png', '-r', '60', chemin, join(ARTEFACTS, image)]);
  expect(execFileSync('pdffonts', [chemin], { encoding: 'utf8' })).not.toMatch(/\bno\s+no\b/);
  return execFileSync('pdftotext', ['-layout', chemin, '-'], { encoding: 'utf8' });
}

const fermerApercu = (page: Page) => page.keyboard.press('Escape');

async function ouvrirFiche(page: Page, module: string, cle: string) {
  await page.getByTestId(`nav-${module}`).click();
  await page.locator('tr', { hasText: cle }).getByRole('button', { name: 'Ouvrir' }).click();
  await expect(page.getByTestId(`fiche-${module}`)).toBeVisible();
}

test('quote, invoice kept as issued, credit note, receipt and the year’s CSV, from the samples', async ({ page, hote }) => {
  test.setTimeout(180_000);
  mkdirSync(ARTEFACTS, { recursive: true });
  await page.setViewportSize({ width: 1366, height: 900 });
  await ouvrirAvecCompte(page, hote.url);
  await page.getByTestId('charger-exemples-accueil').click();
  await expect(page.getByTestId('total-enregistrements')).toHaveText('15');
  const annee = new Date().getFullYear();

  // The payment details the invoice prints.
  await page.getByTestId('bouton-parametres').click();
  await page.getByTestId('param-mobile-money').fill(MOMO);
  await page.getByTestId('param-compte-bancaire').fill(BANQUE);
  await page.getByTestId('btn-sauver-documents-client').click();
  await expect(page.getByTestId('message-parametres')).toContainText('Identité et préférences documentaires enregistrées.');
  await page.getByTestId('message-parametres').getByRole('button', { name: 'Fermer' }).click();
  await page.locator('#parametres-documents-client').screenshot({ path: join(ARTEFACTS, 'reglages.png') });

  // The receipt of the wedding's deposit.
  const message = page.getByTestId('message-info-module');
  await ouvrirFiche(page, 'module5', 'CAI-2026-101');
  await page.getByTestId('recu-client').click();
  const recu = await enregistrerDepuisApercu(page, message, /recu-CAI-2026-101-\d{13}\.pdf$/, 'recu');
  expect(recu).toContain('REÇU DE CAISSE');
  expect(recu).toContain('Réf. : CAI-2026-101');
  expect(recu).toMatch(/Montant reçu\s+1 800 000 FCFA/);
  expect(recu).toMatch(/Montant total de la prestation\s+3 000 000 FCFA/);
  expect(recu).toMatch(/Reste à payer après ce règlement\s+1 200 000 FCFA/);
  expect(recu).toContain('Arrêté le présent reçu à la somme de un million huit cent mille francs CFA.');
  expect(recu).toContain('Virement bancaire');
  await fermerApercu(page);

  // The quote of the wedding, in both orientations.
  await page.getByTestId('btn-retour-vue-module').click();
  await ouvrirFiche(page, 'module1', 'EVE-2026-011');
  await page.getByTestId('devis-client').click();
  await expect(page.getByTestId('apercu-feuille-a4')).toContainText('Bon pour accord');
  await page.getByTestId('visualiseur-a4-interne').screenshot({ path: join(ARTEFACTS, 'apercu-devis.png') });
  const devis = await enregistrerDepuisApercu(page, message, /devis-EVE-2026-011-\d{13}\.pdf$/, 'devis-portrait');
  expect(devis).toContain('DEVIS ET CONTRAT TRAITEUR');
  expect(devis).toContain('Famille Aubry & Delorme');
  expect(devis).toMatch(/Mariage — Buffet Prestige Complet\s+200 convives\s+15 000 FCFA\s+3 000 000 FCFA/);
  expect(devis).toMatch(/Poulet fermier braisé, capitaine au four & riz parfumé\s+200 portions\s+Inclus/);
  expect(devis).toMatch(/Service en salle complet\s+10 agents\s+Inclus/);
  expect(devis).toMatch(/Total\s+3 000 000 FCFA/);
  expect(devis).toMatch(/Acompte \(50 %\) : 1 500 000 FCFA, à régler au plus tard le \d\d\/\d\d\/\d{4}\./);
  expect(devis).toMatch(/Solde : 1 500 000 FCFA, à régler au plus tard le \d\d\/\d\d\/\d{4}\./);
  expect(devis).toContain('Arrêté le présent devis à la somme de trois millions de francs CFA (3 000 000 FCFA).');
  expect(devis).toContain('Bon pour accord');
  expect(devis).toContain('Annulation :');
  // The kitchen's costs (960 000, 360 000) and the team's (150 000) never reach the client.
  expect(devis).not.toMatch(/960 000|360 000|150 000/);
  await page.getByTestId('orientation-apercu-landscape').click();
  const paysage = await enregistrerDepuisApercu(page, message, /devis-EVE-2026-011-\d{13}\.pdf$/, 'devis-paysage');
  expect(paysage).toContain('A4 Paysage');
  expect(paysage).toMatch(/Total\s+3 000 000 FCFA/);
  await fermerApercu(page);

  // Issuing the invoice: its number, its figures, the payment received and the owner's payment details.
  await page.getByTestId('emettre-facture').click();
  await page.getByTestId('confirmer-emission').click();
  const numero = `FAC-${annee}-0001`;
  await expect(message).toContainText(`Facture n° ${numero} émise et inscrite au journal d'audit.`);
  const facture = await enregistrerDepuisApercu(page, message, new RegExp(`facture-${numero}-\\d{13}\\.pdf$`), 'facture');
  await fermerApercu(page);
  expect(facture).toContain(`FACTURE N° ${numero}`);
  expect(facture).toMatch(/Total de la facture\s+3 000 000 FCFA/);
  expect(facture).toContain('26/11/2026 — Virement bancaire — CAI-2026-101 : 1 800 000 FCFA');
  expect(facture).toContain('Reste à payer : 1 200 000 FCFA');
  expect(facture).toContain(MOMO);
  expect(facture).toContain(BANQUE);
  expect(facture).not.toMatch(/TVA|TTC/);
  await expect(page.getByTestId('emettre-facture')).toHaveCount(0);

  // The event changes afterwards: the quote follows it, the issued invoice does not.
  await page.getByTestId('modifier-fiche-module1').click();
  await page.getByTestId('champ-quantite').fill('250');
  await page.getByTestId('bouton-enregistrer').click();
  await expect(page.getByTestId('champ-quantite')).toHaveCount(0);
  if (!(await page.getByTestId('fiche-module1').isVisible())) {
    await page.locator('tr', { hasText: 'EVE-2026-011' }).getByRole('button', { name: 'Ouvrir' }).click();
  }
  await expect(page.getByTestId('fiche-module1')).toContainText('3 750 000');
  await page.getByTestId('devis-client').click();
  expect(await enregistrerDepuisApercu(page, message, /devis-/, 'devis-modifie')).toMatch(/Total\s+3 750 000 FCFA/);
  await fermerApercu(page);
  await page.getByTestId('facture-ouvrir').click();
  const relue = await enregistrerDepuisApercu(page, message, new RegExp(`facture-${numero}-`), 'facture-relue');
  await fermerApercu(page);
  expect(relue).toMatch(/Total de la facture\s+3 000 000 FCFA/);
  expect(relue).toContain('Reste à payer : 1 200 000 FCFA');
  expect(relue).not.toContain('3 750 000');

  // Its credit note references it, and the event may be invoiced again under the next number.
  await page.getByTestId('emettre-avoir').click();
  await page.getByTestId('motif-avoir').fill('Nombre de convives porté à 250');
  await page.getByTestId('confirmer-emission').click();
  const avoir = `AV-${annee}-0001`;
  await expect(message).toContainText(`Avoir n° ${avoir} émis : il annule la facture n° ${numero}.`);
  const texteAvoir = await enregistrerDepuisApercu(page, message, new RegExp(`avoir-${avoir}-`), 'avoir');
  await fermerApercu(page);
  expect(texteAvoir).toContain(`AVOIR N° ${avoir}`);
  expect(texteAvoir).toMatch(new RegExp(`Avoir annulant la facture n° ${numero} du \\d\\d/\\d\\d/${annee}\\.`));
  expect(texteAvoir).toContain('Motif : Nombre de convives porté à 250');
  expect(texteAvoir).toMatch(/Montant de l'avoir\s+3 000 000 FCFA/);
  await page.getByTestId('emettre-facture').click();
  await page.getByTestId('confirmer-emission').click();
  await expect(message).toContainText(`Facture n° FAC-${annee}-0002 émise`);
  await fermerApercu(page);

  // The year's list in the event file, and its CSV read back.
  await page.getByTestId('dossier-evenement').click();
  const liste = page.getByTestId('liste-pieces');
  await expect(liste.locator('tbody tr')).toHaveCount(3);
  await page.screenshot({ path: join(ARTEFACTS, 'dossier.png'), fullPage: true });
  await liste.getByTestId('pieces-csv').click();
  const messageDossier = page.getByTestId('message-dossier');
  await expect(messageDossier).toContainText('3 pièce(s) exportée(s) en CSV.');
  const csv = /Fichier enregistré dans : (\S.*?\.csv)/.exec((await messageDossier.textContent()) ?? '')![1];
  expect(csv).toMatch(new RegExp(`factures-avoirs-${annee}\\.csv$`));
  const lignes = readFileSync(csv, 'utf8').split('\r\n');
  expect(lignes).toEqual([
    "\uFEFFNuméro;Type;Date d'émission;Événement;Client;Total HT;Taxe;Total;Réglé à l'émission;Solde à l'émission;Facture annulée;Motif",
    expect.stringMatching(
      new RegExp(`^${numero};Facture;\\d\\d/\\d\\d/${annee};EVE-2026-011;Famille Aubry & Delorme;3000000;0;3000000;1800000;1200000;;$`),
    ),
    expect.stringMatching(
      new RegExp(
        `^FAC-${annee}-0002;Facture;\\d\\d/\\d\\d/${annee};EVE-2026-011;Famille Aubry & Delorme;3750000;0;3750000;1800000;1950000;;$`,
      ),
    ),
    expect.stringMatching(
      new RegExp(
        `^${avoir};Avoir;\\d\\d/\\d\\d/${annee};EVE-2026-011;Famille Aubry & Delorme;-3000000;0;-3000000;0;0;${numero};Nombre de convives porté à 250$`,
      ),
    ),
  ]);

  // On a phone the buttons and the list stay inside the screen.
  await page.setViewportSize({ width: 390, height: 844 });
  await expect(page.getByTestId('devis-client')).toBeVisible();
  await page.screenshot({ path: join(ARTEFACTS, 'dossier-390.png'), fullPage: true });
  expect(await page.evaluate(() => document.documentElement.scrollWidth - window.innerWidth)).toBeLessThanOrEqual(0);
});

test('two tabs issuing at the same moment: two numbers in sequence, and one event never invoiced twice', async ({ page, hote }) => {
  await ouvrirAvecCompte(page, hote.url);
  await page.getByTestId('charger-exemples-accueil').click();
  await expect(page.getByTestId('total-enregistrements')).toHaveText('15');
  const annee = new Date().getFullYear();
  // A second tab of the same browser profile: same database, its own page.
  const onglet = await page.context().newPage();
  await onglet.goto(hote.url);
  // Signed in as the helper of ouvrirAvecCompte signs in the first tab.
  await onglet.evaluate(() => sessionStorage.setItem('korval-session-uid', 'compte-e2e'));
  await onglet.reload();
  await expect(onglet.getByTestId('accueil')).toBeVisible();

  const pret = async (p: Page, cle: string) => {
    await ouvrirFiche(p, 'module1', cle);
    await p.getByTestId('emettre-facture').click();
    await expect(p.getByTestId('confirmer-emission')).toBeEnabled();
  };
  await pret(page, 'EVE-2026-011');
  await pret(onglet, 'EVE-2026-012');
  await Promise.all([page.getByTestId('confirmer-emission').click(), onglet.getByTestId('confirmer-emission').click()]);
  const emis = async (p: Page) => {
    const message = p.getByTestId('message-info-module');
    await expect(message).toContainText('émise et inscrite au journal');
    return /Facture n° (\S+) émise/.exec((await message.textContent()) ?? '')![1];
  };
  expect([await emis(page), await emis(onglet)].sort()).toEqual([`FAC-${annee}-0001`, `FAC-${annee}-0002`]);

  // Both tabs offer to invoice the same event at once: the register gives one number and refuses the other.
  for (const p of [page, onglet]) {
    await fermerApercu(p);
    await p.getByTestId('btn-retour-vue-module').click();
    await p.locator('tr', { hasText: 'EVE-2026-013' }).getByRole('button', { name: 'Ouvrir' }).click();
    await p.getByTestId('message-info-module').getByRole('button', { name: 'Fermer' }).click();
  }
  await Promise.all([page, onglet].map((p) => p.getByTestId('emettre-facture').click()));
  await Promise.all([page.getByTestId('confirmer-emission').click(), onglet.getByTestId('confirmer-emission').click()]);
  const messages = await Promise.all(
    [page, onglet].map(async (p) => {
      const m = p.getByTestId('message-info-module');
      await expect(m).toContainText(/émise et inscrite|a déjà la facture/);
      return (await m.textContent()) ?? '';
    }),
  );
  expect(messages.filter((m) => m.includes(`Facture n° FAC-${annee}-0003 émise`))).toHaveLength(1);
  expect(messages.filter((m) => m.includes(`Cet événement a déjà la facture n° FAC-${annee}-0003`))).toHaveLength(1);
});
