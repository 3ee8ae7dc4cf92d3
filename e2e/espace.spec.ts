import type { Page } from '@playwright/test';
import { test, expect } from './hote';
import { ouvrirAvecCompte } from './parcours';
import { ecrireTables, enveloppe } from './support/base.mjs';

/** Signs in an account written straight into IndexedDB, optionally loads the samples, and opens a module. */
async function ouvrirModule(page: Page, url: string, moduleId: string, o: { role?: string; exemples?: boolean; enPlus?: object[] } = {}) {
  await ouvrirAvecCompte(page, url, { role: o.role, evenements: o.enPlus });
  if (o.exemples) {
    await page.getByTestId('charger-exemples-accueil').click();
    await expect(page.getByTestId('total-enregistrements')).toHaveText(String(15 + (o.enPlus?.length ?? 0)));
  }
  await page.getByTestId(`acces-${moduleId}`).click();
  await expect(page.getByTestId(`module-${moduleId}`)).toBeVisible();
}

const indicateurs = (page: Page) => page.locator('.korval-indicateur');
const lignes = (page: Page, id: string) => page.getByTestId(`liste-${id}`).locator('tbody tr[data-id]');

test('module 1 with the samples: indicators, count line, accent-free search and date sort', async ({ page, hote }) => {
  const sansDate = {
    ...enveloppe('sans-date', '2020-01-01T00:00:00.000Z'),
    numero_evenement: 'EVE-SANS-DATE',
    client_nom: 'Comité des Événements',
    date_evenement: '',
    statut: 'Annulée',
  };
  await ouvrirModule(page, hote.url, 'module1', { exemples: true });
  await expect(page.getByTestId('comptage-module1')).toHaveText('3 éléments (exemples)');
  await expect(indicateurs(page)).toHaveText([
    'Total montant total devis (fcfa)5 100 000 FCFA',
    'Reste à recouvrer1 840 000 FCFA',
    'Événements (Confirmé)1',
    'Total événements3',
  ]);
  await expect(lignes(page, 'module1').first()).toContainText('EXEMPLE');

  // One real record: the samples stop counting in the indicators but stay in the list.
  await ecrireTables(page, { evenements_devis: [sansDate] });
  await page.reload();
  await page.getByTestId('acces-module1').click();
  await expect(page.getByTestId('comptage-module1')).toHaveText('4 éléments');
  await expect(indicateurs(page).nth(3)).toHaveText('Total événements1');
  await expect(indicateurs(page).nth(0)).toHaveText('Total montant total devis (fcfa)0 FCFA');

  await page.getByTestId('recherche-module1').fill('evenement');
  await expect(lignes(page, 'module1')).toHaveCount(1);
  await expect(lignes(page, 'module1').first()).toContainText('Comité des Événements');
  await page.getByTestId('recherche-module1').fill('');

  // The list opens sorted by date, latest first; one click on the date header turns it ascending.
  await expect(page.getByRole('columnheader', { name: "Date de l'événement [Z-A]" })).toBeVisible();
  await page.getByRole('columnheader', { name: /Date de l'événement/ }).click();
  await expect(page.getByRole('columnheader', { name: "Date de l'événement [A-Z]" })).toBeVisible();
  await expect(lignes(page, 'module1').locator('td:nth-child(2)')).toHaveText([
    'EVE-SANS-DATE',
    /EVE-2026-012/,
    /EVE-2026-011/,
    /EVE-2026-013/,
  ]);
});

test('creating an event by typing: live totals, amount entry, validation and the saved record', async ({ page, hote }) => {
  await ouvrirModule(page, hote.url, 'module1');
  await expect(page.getByText('Aucun élément enregistré dans Événements, devis et acomptes.')).toBeVisible();
  await page.getByTestId('ajouter-module1').click();
  await expect(page.getByRole('heading', { name: 'Enregistrer — Événement / Devis' })).toBeVisible();
  await expect(page.getByTestId('champ-numero_evenement')).toHaveValue(/^EVE-\d{4}-\d{4}$/);
  await expect(page.getByTestId('champ-montant_total')).toHaveValue('0 FCFA');

  await page.getByTestId('champ-client_nom').fill('   ');
  await page.getByTestId('champ-quantite').fill('200');
  await page.getByTestId('champ-prix_unitaire').fill('12,5');
  await page.getByTestId('champ-telephone_client').click();
  await expect(page.getByTestId('champ-prix_unitaire')).toHaveValue('125');
  await page.getByTestId('champ-prix_unitaire').fill('15000');
  await page.getByTestId('champ-montant_verse').fill('4000000');
  await page.getByTestId('champ-lieu_reception').click();
  await expect(page.getByTestId('champ-prix_unitaire')).toHaveValue('15 000');
  await expect(page.getByTestId('champ-montant_total')).toHaveValue('3 000 000 FCFA');
  await expect(page.getByTestId('champ-reste_a_payer')).toHaveValue('0 FCFA');

  await page.getByTestId('bouton-enregistrer').click();
  await expect(page.getByText('Le champ « Client ou entreprise » est obligatoire.')).toBeVisible();
  await expect(page.getByText('Le champ « Téléphone WhatsApp » est obligatoire.')).toBeVisible();

  await page.getByTestId('champ-client_nom').fill('Famille Okemba');
  await page.getByTestId('champ-telephone_client').fill('+242 06 111 22 33');
  await page.getByTestId('champ-lieu_reception').fill('Salle Maya-Maya');
  await page.getByTestId('champ-lieu_reception').press('Enter');
  await expect(page.getByTestId('message-info-module')).toContainText('Enregistrement créé avec succès.');
  await expect(page.getByTestId('comptage-module1')).toHaveText('1 élément');
  await expect(lignes(page, 'module1').first()).toContainText('3 000 000 FCFA');
});

test('an unfinished creation survives a reload, and leave protection offers its three ways out', async ({ page, hote }) => {
  await ouvrirModule(page, hote.url, 'module1');
  await page.getByTestId('ajouter-module1').click();
  await page.getByTestId('champ-client_nom').fill('Brouillon Mabiala');
  await page.reload();
  await page.getByTestId('acces-module1').click();
  await page.getByTestId('ajouter-module1').click();
  await expect(page.getByTestId('champ-client_nom')).toHaveValue('Brouillon Mabiala');

  await page.getByTestId('champ-heure_service').fill('19:00');
  await page.getByTestId('btn-retour-vue-module').click();
  const dialogue = page.getByTestId('modal-protection-saisie');
  await expect(dialogue).toBeVisible();
  await page.getByTestId('btn-continuer-saisie').click();
  await expect(dialogue).toHaveCount(0);
  await expect(page.getByTestId('champ-heure_service')).toHaveValue('19:00');

  await page.getByTestId('btn-retour-vue-module').click();
  await page.getByTestId('btn-abandonner-saisie').click();
  await expect(page.getByTestId('liste-module1').or(page.getByText(/Aucun élément enregistré/))).toBeVisible();

  // The draft outlives the abandoned form; saving from the dialog goes through validation first.
  await page.getByTestId('ajouter-module1').click();
  await expect(page.getByTestId('champ-client_nom')).toHaveValue('Brouillon Mabiala');
  for (const [cle, v] of [
    ['telephone_client', '06'],
    ['lieu_reception', 'Ici'],
    ['quantite', '10'],
    ['prix_unitaire', '100'],
    ['montant_verse', '0'],
  ])
    await page.getByTestId(`champ-${cle}`).fill(v);
  await page.getByTestId('btn-retour-vue-module').click();
  await page.getByTestId('btn-enregistrer-quitter').click();
  await expect(page.getByTestId('message-info-module')).toContainText('Enregistrement créé avec succès.');
  await expect(page.getByTestId('comptage-module1')).toHaveText('1 élément');
  await page.getByTestId('ajouter-module1').click();
  await expect(page.getByTestId('champ-client_nom')).toHaveValue('');
});

test('deleting two selected records after the confirmation', async ({ page, hote }) => {
  await ouvrirModule(page, hote.url, 'module3', { exemples: true });
  await page.getByTestId('recherche-module3').fill('evenement');
  await expect(lignes(page, 'module3')).toHaveCount(1);
  await expect(lignes(page, 'module3')).toContainText('Réservé événement');
  await page.getByTestId('recherche-module3').fill('');
  await lignes(page, 'module3').nth(0).getByRole('checkbox').check();
  await lignes(page, 'module3').nth(1).getByRole('checkbox').check();
  await page.getByRole('button', { name: 'Supprimer (2)' }).click();
  await expect(page.getByRole('dialog', { name: 'Confirmer la suppression' })).toContainText(
    "Voulez-vous supprimer définitivement 2 élément(s) sélectionné(s) ? Cette opération est enregistrée dans le journal d'audit SHA-256.",
  );
  await page.getByTestId('confirmer-suppression').click();
  await expect(page.getByTestId('message-info-module')).toContainText('2 élément(s) supprimé(s) définitivement.');
  await expect(page.getByTestId('comptage-module3')).toHaveText('1 élément (exemples)');
});

test('choosing an event in a mission copies its per-guest price', async ({ page, hote }) => {
  await ouvrirModule(page, hote.url, 'module4', { exemples: true });
  await page.getByTestId('ajouter-module4').click();
  await page.getByTestId('champ-prix_unitaire').fill('1');
  await page.getByTestId('champ-numero_evenement').fill('EVE-2026-013');
  await expect(page.getByTestId('champ-prix_unitaire')).toHaveValue('9 500');
  await page.getByTestId('champ-numero_evenement').fill('EVE-2099-999');
  await expect(page.getByTestId('champ-prix_unitaire')).toHaveValue('9 500');
});

test('a reader sees a read-only list', async ({ page, hote }) => {
  await ouvrirModule(page, hote.url, 'module2', { role: 'lecteur' });
  await expect(page.getByTestId('comptage-module2')).toHaveText('0 élément · Lecture seule');
  await expect(page.getByTestId('ajouter-module2')).toHaveCount(0);
  await expect(page.getByRole('button', { name: 'Créer le premier élément' })).toHaveCount(0);
});

test.describe('phone', () => {
  test.use({ viewport: { width: 390, height: 820 } });

  test('three columns, totals row and the row action sheet', async ({ page, hote }) => {
    await ouvrirModule(page, hote.url, 'module1', { exemples: true });
    const table = page.getByTestId('liste-module1');
    await expect(table.locator('thead th')).toHaveText(['', 'Réf.', 'Montant', /Statut/, '']);
    await expect(page.getByTestId('ligne-totaux-module1')).toContainText('Total (3)');
    await expect(page.getByTestId('ligne-totaux-module1')).toContainText('5 100 000 FCFA');
    await page.getByRole('button', { name: 'Actions pour EVE-2026-011' }).click();
    const menu = page.getByTestId('menu-actions-ligne-module1');
    await expect(menu).toBeVisible();
    await page.getByTestId('btn-fermer-actions-ligne').click();
    await expect(menu).toHaveCount(0);
    await page.getByRole('button', { name: 'Actions pour EVE-2026-011' }).click();
    await page.getByTestId('action-ouvrir-module1').click();
    await expect(page.getByTestId('fiche-module1')).toContainText('Fiche Événement / Devis — EVE-2026-011');
    await expect(page.getByTestId('fiche-module1')).toContainText('3 000 000 FCFA');
  });
});

test('the calendar panel: decades within bounds, Escape, back and a chosen day', async ({ page, hote }) => {
  await ouvrirModule(page, hote.url, 'module1');
  await page.getByTestId('ajouter-module1').click();
  const date = page.getByTestId('champ-date_evenement');
  await date.fill('15/06/2045');
  const ouvrir = page.getByRole('button', { name: 'Ouvrir le calendrier pour Date' });
  await ouvrir.click();
  const panneau = page.getByRole('dialog', { name: 'Calendrier Date' });
  await expect(panneau.getByLabel('Année')).toHaveValue('2045');
  await panneau.getByRole('button', { name: '+10a' }).click();
  await expect(panneau.getByLabel('Année')).toHaveValue('2050');
  await panneau.getByLabel('Mois').press('Escape');
  await expect(panneau).toHaveCount(0);

  // A back request with the panel open closes the panel only.
  await ouvrir.click();
  await page.evaluate(() => window.dispatchEvent(new Event('korval-back')));
  await expect(panneau).toHaveCount(0);
  await expect(page.getByTestId('modal-protection-saisie')).toHaveCount(0);

  await ouvrir.click();
  await panneau.getByLabel('Mois').selectOption('Février');
  await panneau.getByLabel('Année').selectOption('2028');
  await panneau.getByRole('button', { name: '29', exact: true }).click();
  await expect(date).toHaveValue('29/02/2028');

  // The next back request leaves the dirty form through the leave protection.
  await page.evaluate(() => window.dispatchEvent(new Event('korval-back')));
  await expect(page.getByTestId('modal-protection-saisie')).toBeVisible();
  await page.evaluate(() => window.dispatchEvent(new Event('korval-back')));
  await expect(page.getByTestId('modal-protection-saisie')).toHaveCount(0);
  await expect(date).toHaveValue('29/02/2028');

  await date.fill('31/02/2026');
  await date.blur();
  await expect(page.getByText("La date 31/02/2026 n'existe pas dans le calendrier.")).toBeVisible();
});

test('quick creation of an event from a kitchen sheet fills the reference and its price', async ({ page, hote }) => {
  await ouvrirModule(page, hote.url, 'module2');
  await page.getByTestId('ajouter-module2').click();
  await page.getByRole('button', { name: 'Créer rapidement : Événement / Devis' }).click();
  const dialogue = page.getByRole('dialog', { name: 'Création rapide — Événement / Devis' });
  await dialogue.getByRole('button', { name: 'Créer et sélectionner' }).click();
  await expect(dialogue).toContainText('Le champ « Client ou entreprise » est obligatoire.');
  for (const [cle, v] of [
    ['numero_evenement', 'EVE-RAPIDE-1'],
    ['client_nom', 'Ambassade'],
    ['telephone_client', '06'],
    ['lieu_reception', 'Résidence'],
    ['quantite', '50'],
    ['prix_unitaire', '7000'],
    ['montant_verse', '0'],
  ])
    await dialogue.getByTestId(`rapide-champ-${cle}`).fill(v);
  await dialogue.getByRole('button', { name: 'Créer et sélectionner' }).click();
  await expect(dialogue).toHaveCount(0);
  await expect(page.getByTestId('message-info-module')).toContainText('Événement / Devis « EVE-RAPIDE-1 » créé et sélectionné.');
  await expect(page.getByTestId('champ-numero_evenement')).toHaveValue('EVE-RAPIDE-1');
  await expect(page.getByTestId('champ-prix_unitaire')).toHaveValue('7 000');
});

test('deleting from the record sheet names the sheet and returns to the list', async ({ page, hote }) => {
  await ouvrirModule(page, hote.url, 'module5', { exemples: true });
  await lignes(page, 'module5').first().getByRole('button', { name: 'Ouvrir' }).click();
  const fiche = page.getByTestId('fiche-module5');
  await expect(fiche).toContainText('Version 1');
  await expect(fiche.getByRole('button')).toHaveText([
    'Supprimer',
    'Modifier',
    'Dupliquer',
    'WhatsApp',
    'Aperçu',
    'Imprimer',
    'Exporter PDF',
  ]);
  await page.getByTestId('supprimer-fiche-module5').click();
  await expect(page.getByRole('dialog', { name: 'Confirmer la suppression' })).toContainText('cette fiche (Mouvement de caisse)');
  await page.getByTestId('confirmer-suppression').click();
  await expect(page.getByTestId('message-info-module')).toContainText('1 élément(s) supprimé(s) définitivement.');
  await expect(page.getByTestId('liste-module5')).toBeVisible();
  await expect(page.getByTestId('comptage-module5')).toHaveText('2 éléments (exemples)');
});

test('a list of a few hundred rows ends with every row in the page, again once a search is erased', async ({ page, hote }) => {
  const evenements = Array.from({ length: 250 }, (_, i) => ({
    ...enveloppe(`serie-${i}`, new Date(Date.UTC(2026, 0, 1, 0, i)).toISOString()),
    numero_evenement: `EVE-SERIE-${String(i).padStart(3, '0')}`,
    client_nom: i % 10 === 0 ? `Comité ${i}` : `Famille ${i}`,
    statut: 'Devis envoyé',
  }));
  await ouvrirModule(page, hote.url, 'module1', { enPlus: evenements });
  await expect(page.getByTestId('comptage-module1')).toHaveText('250 éléments');
  // Rows past the first screen join after it: the browser's find and a screen reader then meet every one.
  const espaceurs = page.getByTestId('liste-module1').locator('.korval-espaceur');
  await expect(lignes(page, 'module1')).toHaveCount(250);
  await expect(espaceurs).toHaveCount(0);
  await page.getByTestId('recherche-module1').fill('comite');
  await expect(lignes(page, 'module1')).toHaveCount(25);
  await page.getByTestId('recherche-module1').fill('');
  await expect(lignes(page, 'module1')).toHaveCount(250);
  await expect(espaceurs).toHaveCount(0);
  await expect(page.getByTestId('comptage-module1')).toHaveText('250 éléments');
});
