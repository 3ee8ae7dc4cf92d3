// A caterer's first week on the real host: a deposit recorded in the till moves the event's figures everywhere,
// stock alerts agree between rows, filter and counter, new and linked records start with honest defaults, and a
// record is reused with "Dupliquer".
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import type { Page } from '@playwright/test';
import { test, expect } from './hote';
import { ouvrirAvecCompte } from './parcours';
import { ecrireTables, enveloppe, lireTable } from './support/base.mjs';

const ARTEFACTS = join(import.meta.dirname, '..', 'test-results', 'semaine');
const ENTREE = 'Entrée \u2014 Acompte / Solde client';

const fiche = (id: string, valeurs: Record<string, unknown>) => ({ ...enveloppe(id, '2026-12-01T08:00:00.000Z'), ...valeurs });

const MARIAGE = fiche('eve-ngono', {
  numero_evenement: 'EVE-2026-0042',
  type_evenement: 'Mariage',
  client_nom: 'Ngono Marie',
  telephone_client: '+242 06 000 00 42',
  date_evenement: '20/06/2027',
  lieu_reception: 'Salle Horizon, Brazzaville',
  formule_buffet: 'Buffet Prestige Complet',
  quantite: 150,
  prix_unitaire: 15000,
  montant_total: 2250000,
  montant_verse: 0,
  reste_a_payer: 2250000,
  statut: 'Confirmé',
});

/** Signed in as the owner with the given rows already stored, on the home screen. */
async function ouvrirAvec(page: Page, url: string, tables: Record<string, object[]>) {
  await ouvrirAvecCompte(page, url);
  await ecrireTables(page, tables);
  await page.reload();
  await expect(page.getByTestId('accueil')).toBeVisible();
}

/** A module's list, reached from the home screen as after a fresh start. */
async function module(page: Page, id: string) {
  await page.goto(page.url().replace(/#.*$/, ''));
  await expect(page.getByTestId('accueil')).toBeVisible();
  await page.getByTestId(`acces-${id}`).click();
  await expect(page.getByTestId(`module-${id}`)).toBeVisible();
}

const indicateur = (page: Page, moduleId: string, libelle: string) =>
  page.getByTestId(`indicateur-${moduleId}`).filter({ hasText: libelle }).locator('.korval-indicateur-valeur');

test.use({ viewport: { width: 1366, height: 900 } });

test('a deposit recorded in the till moves the event list, sheet and file; cancelling it moves them back', async ({ page, hote }) => {
  await ouvrirAvec(page, hote.url, { evenements_devis: [MARIAGE] });
  await module(page, 'module1');
  await expect(indicateur(page, 'module1', 'Reste à recouvrer')).toHaveText('2 250 000 FCFA');

  // The deposit, typed as the caterer does: the event is found by the client's name.
  await module(page, 'module5');
  await page.getByTestId('ajouter-module5').click();
  await page.getByTestId('champ-type_mouvement').selectOption(ENTREE);
  await page.getByTestId('champ-numero_evenement').fill('Ngo');
  await page
    .getByTestId('champ-numero_evenement-suggestions')
    .getByRole('button', { name: /Ngono Marie/ })
    .click();
  await expect(page.getByTestId('champ-numero_evenement')).toHaveValue('EVE-2026-0042');
  await expect(page.getByTestId('champ-tiers_nom')).toHaveValue('Ngono Marie');
  await page.getByTestId('champ-libelle_operation').fill('Acompte 30 % mariage Ngono');
  await page.getByTestId('champ-montant_mvt').fill('675000');
  await page.getByTestId('bouton-enregistrer').click();
  await expect(page.getByTestId('message-info-module')).toContainText('Enregistrement créé avec succès.');

  await module(page, 'module1');
  await expect(indicateur(page, 'module1', 'Reste à recouvrer')).toHaveText('1 575 000 FCFA');
  await page.locator('tr', { hasText: 'EVE-2026-0042' }).getByRole('button', { name: 'Ouvrir' }).click();
  const feuille = page.getByTestId('fiche-module1');
  await expect(feuille).toContainText('675 000 FCFA');
  await expect(feuille).toContainText('1 575 000 FCFA');
  await expect(page.getByTestId('ecart-paiement')).toHaveCount(0);
  mkdirSync(ARTEFACTS, { recursive: true });
  await page.screenshot({ path: join(ARTEFACTS, 'fiche-evenement-acompte.png'), fullPage: true });

  await page.getByTestId('dossier-evenement').click();
  await expect(page.getByTestId('dossier-encaisse')).toHaveText('675 000 FCFA');
  await expect(page.getByTestId('dossier-reste')).toHaveText('1 575 000 FCFA');
  await expect(page.getByTestId('ecran-dossier')).toContainText('Acompte / total versé675 000 FCFA');

  // The event's new version is journalled like any change; cancelling the receipt takes the deposit back.
  const evenement = (await lireTable(page, 'evenements_devis'))[0];
  expect(evenement).toMatchObject({ montant_verse: 675000, reste_a_payer: 1575000, version_enregistrement: 2 });
  const journal = await lireTable(page, 'journal');
  expect(journal.some((j) => j.action === 'MODIFICATION' && j.cible === 'evenements_devis:eve-ngono' && j.details === 'version=2')).toBe(
    true,
  );

  await module(page, 'module5');
  await page.locator('tr', { hasText: 'Ngono' }).getByRole('button', { name: 'Modifier' }).click();
  await page.getByTestId('champ-statut').selectOption('Annulée');
  await page.getByTestId('bouton-enregistrer').click();
  await expect(page.getByTestId('message-info-module')).toContainText('Modifications enregistrées.');
  await module(page, 'module1');
  await expect(indicateur(page, 'module1', 'Reste à recouvrer')).toHaveText('2 250 000 FCFA');
});

test('a paid amount typed by hand that differs from the receipts is pointed out on the sheet and aligned on request', async ({
  page,
  hote,
}) => {
  const recu = fiche('recu-1', {
    reference_mvt: 'CAI-2026-0001',
    date_mvt: '01/12/2026',
    type_mouvement: ENTREE,
    numero_evenement: 'EVE-2026-0042',
    libelle_operation: 'Acompte',
    tiers_nom: 'Ngono Marie',
    mode_paiement: 'MTN Mobile Money',
    montant_mvt: 675000,
    statut: 'Validé',
  });
  await ouvrirAvec(page, hote.url, {
    evenements_devis: [{ ...MARIAGE, montant_verse: 500000, reste_a_payer: 1750000 }],
    caisse_encaissements_depenses: [recu],
  });
  await module(page, 'module1');
  await page.locator('tr', { hasText: 'EVE-2026-0042' }).getByRole('button', { name: 'Ouvrir' }).click();
  const ecart = page.getByTestId('ecart-paiement');
  await expect(ecart).toContainText('Acompte saisi : 500 000 FCFA ; encaissements validés rattachés : 675 000 FCFA.');
  await page.screenshot({ path: join(ARTEFACTS, 'fiche-evenement-ecart.png'), fullPage: true });
  await page.getByTestId('aligner-paiement').click();
  await expect(page.getByTestId('message-info-module')).toContainText('Acompte aligné sur les encaissements validés.');
  await expect(ecart).toHaveCount(0);
  await expect(page.getByTestId('fiche-module1')).toContainText('1 575 000 FCFA');
});

test('stock at or under its threshold: marked rows, unit, filter and clickable counter agree, on the sheet and phone too', async ({
  page,
  hote,
}) => {
  const article = (id: string, designation: string, quantite_stock: number, seuil_alerte: number, unite: string) =>
    fiche(id, {
      reference_article: `ART-${id}`,
      designation,
      categorie_stock: 'Denrées sèches & Épices',
      unite,
      quantite_stock,
      seuil_alerte,
      prix_unitaire: 1000,
      valeur_stock: quantite_stock * 1000,
      statut: 'Disponible',
    });
  await ouvrirAvec(page, hote.url, {
    stock_ingredients_materiel: [article('huile', "Huile d'arachide", 8, 20, 'Litre'), article('riz', 'Riz parfumé', 40, 5, 'Sac')],
  });
  await module(page, 'module3');
  const huile = page.locator('tr', { hasText: "Huile d'arachide" });
  const riz = page.locator('tr', { hasText: 'Riz parfumé' });
  await expect(huile).toHaveClass(/korval-ligne-alerte/);
  await expect(huile.getByTestId('marque-alerte')).toHaveText('Sous le seuil');
  await expect(huile).toContainText('8 Litre');
  await expect(riz.getByTestId('marque-alerte')).toHaveCount(0);
  await expect(riz).toContainText('40 Sac');
  await page.screenshot({ path: join(ARTEFACTS, 'stocks-liste.png'), fullPage: true });

  const compteur = page.getByRole('button', { name: /Articles en alerte stock/ });
  await expect(compteur).toContainText('1');
  await compteur.click();
  await expect(page.getByTestId('filtre-module3')).toHaveValue('Stock bas');
  await expect(huile).toBeVisible();
  await expect(riz).toHaveCount(0);
  await page.screenshot({ path: join(ARTEFACTS, 'stocks-filtre.png'), fullPage: true });

  // The sheet marks it the same way; editing it suggests the matching status.
  await huile.getByRole('button', { name: 'Ouvrir' }).click();
  await expect(page.getByTestId('fiche-module3').getByTestId('marque-alerte')).toBeVisible();
  await expect(page.getByTestId('fiche-module3')).toContainText('8 Litre');
  await page.getByTestId('modifier-fiche-module3').click();
  await page.getByTestId('suggestion-statut').getByRole('button', { name: 'Passer en « Stock bas »' }).click();
  await expect(page.getByTestId('champ-statut')).toHaveValue('Stock bas');
  await page.getByTestId('bouton-enregistrer').click();
  expect((await lireTable(page, 'stock_ingredients_materiel')).find((f) => f.id === 'huile')?.statut).toBe('Stock bas');

  await page.setViewportSize({ width: 390, height: 844 });
  await page.getByTestId('filtre-module3').selectOption('TOUS');
  await expect(page.locator('tr', { hasText: 'ART-huile' }).getByTestId('marque-alerte')).toBeVisible();
  await expect(page.locator('tr', { hasText: 'ART-riz' }).getByTestId('marque-alerte')).toHaveCount(0);
  await page.screenshot({ path: join(ARTEFACTS, 'stocks-telephone.png'), fullPage: true });
});

test('new records start their life cycle, linked ones take the event details, and a record is duplicated', async ({ page, hote }) => {
  await ouvrirAvec(page, hote.url, { evenements_devis: [MARIAGE] });

  await module(page, 'module1');
  await page.getByTestId('ajouter-module1').click();
  await expect(page.getByTestId('champ-statut')).toHaveValue('Devis envoyé');
  await page.getByTestId('btn-retour-vue-module').click();

  await module(page, 'module2');
  await page.getByTestId('ajouter-module2').click();
  await expect(page.getByTestId('champ-statut')).toHaveValue('Planifié');
  await page.getByTestId('champ-numero_evenement').fill('20/06');
  await page.getByTestId('champ-numero_evenement-suggestions').getByRole('button').first().click();
  await expect(page.getByTestId('champ-date_preparation')).toHaveValue('20/06/2027');
  await page.getByTestId('btn-retour-vue-module').click();
  await page.getByTestId('btn-abandonner-saisie').click();

  await module(page, 'module4');
  await page.getByTestId('ajouter-module4').click();
  await page.getByTestId('champ-numero_evenement').fill('ngo');
  await page
    .getByTestId('champ-numero_evenement-suggestions')
    .getByRole('button', { name: /Ngono Marie/ })
    .click();
  await expect(page.getByTestId('champ-date_mission')).toHaveValue('20/06/2027');
  await expect(page.getByTestId('champ-adresse_livraison')).toHaveValue('Salle Horizon, Brazzaville');
  await page.getByTestId('btn-retour-vue-module').click();
  await page.getByTestId('btn-abandonner-saisie').click();

  // Last season's wedding reused for a new client: new number, back to a quote, no date, everything else kept.
  await module(page, 'module1');
  await page.locator('tr', { hasText: 'EVE-2026-0042' }).getByRole('button', { name: 'Ouvrir' }).click();
  await page.getByTestId('dupliquer-fiche-module1').click();
  await expect(page.getByRole('heading', { name: /^Enregistrer — / })).toBeVisible();
  await expect(page.getByTestId('champ-numero_evenement')).toHaveValue(/^EVE-\d{4}-\d{4}$/);
  await expect(page.getByTestId('champ-numero_evenement')).not.toHaveValue('EVE-2026-0042');
  await expect(page.getByTestId('champ-statut')).toHaveValue('Devis envoyé');
  await expect(page.getByTestId('champ-date_evenement')).toHaveValue('');
  await expect(page.getByTestId('champ-lieu_reception')).toHaveValue('Salle Horizon, Brazzaville');
  await page.getByTestId('champ-client_nom').fill('Famille Itoua');
  await page.getByTestId('champ-date_evenement').fill('14/02/2028');
  await page.getByTestId('bouton-enregistrer').click();
  await expect(page.getByTestId('message-info-module')).toContainText('Enregistrement créé avec succès.');

  // From a list selection of one record.
  await page.locator('tr', { hasText: 'Famille Itoua' }).getByRole('checkbox').check();
  await page.getByTestId('dupliquer-selection-module1').click();
  await expect(page.getByTestId('champ-client_nom')).toHaveValue('Famille Itoua');
  await expect(page.getByTestId('champ-date_evenement')).toHaveValue('');
  await page.getByTestId('btn-retour-vue-module').click();
  await page.getByTestId('btn-abandonner-saisie').click();

  const evenements = await lireTable(page, 'evenements_devis');
  expect(evenements).toHaveLength(2);
  const copie = evenements.find((e) => e.client_nom === 'Famille Itoua')!;
  expect(copie).toMatchObject({
    statut: 'Devis envoyé',
    date_evenement: '14/02/2028',
    quantite: 150,
    montant_total: 2250000,
    montant_verse: 0,
  });
  expect(copie.numero_evenement).not.toBe('EVE-2026-0042');
});
