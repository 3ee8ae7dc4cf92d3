// A deposit recorded on a staff phone: the principal applies it and the event's paid amount follows, in the
// principal's database and back on the phone once the principal publishes.
import { adresseLan, demarrerPartage, inviter, LANCEMENT_LAN, rejoindre } from './collaborateur-outils';
import { installerProprietaire } from './parcours';
import { expect, test } from './hote';
import { ecrireTables, enveloppe, lireTable } from './support/base.mjs';

test.use({ launchOptions: LANCEMENT_LAN });

test('a receipt typed on a staff phone moves the event it is linked to', async ({ page, hote, browser }) => {
  test.setTimeout(180_000);
  await installerProprietaire(page, hote.url, { structure: 'Saveurs du Fleuve' });
  await ecrireTables(page, {
    evenements_devis: [
      {
        ...enveloppe('eve-ngono', '2026-12-01T08:00:00.000Z'),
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
      },
    ],
  });
  await page.reload();
  await expect(page.getByTestId('accueil')).toBeVisible();
  const port = await demarrerPartage(page);
  const awa = { nom: 'Awa Mbemba', identifiant: 'awa', mdp: 'initial1', pin: '112233', role: 'gestionnaire' };
  const code = await inviter(page, awa);

  const contexte = await browser.newContext({ viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true });
  const tel = await contexte.newPage();
  await rejoindre(tel, port, code, awa, { mdp: 'personnel9', pin: '654321' });
  expect(tel.url().startsWith(adresseLan(port, ''))).toBe(true);

  await tel.getByTestId('acces-module5').click();
  await tel.getByTestId('ajouter-module5').click();
  await tel.getByTestId('champ-type_mouvement').selectOption('Entrée \u2014 Acompte / Solde client');
  await tel.getByTestId('champ-numero_evenement').fill('Ngo');
  await tel
    .getByTestId('champ-numero_evenement-suggestions')
    .getByRole('button', { name: /Ngono Marie/ })
    .click();
  await tel.getByTestId('champ-libelle_operation').fill('Acompte mariage Ngono');
  await tel.getByTestId('champ-montant_mvt').fill('675000');
  await tel.getByTestId('bouton-enregistrer').click();

  await expect
    .poll(async () => (await lireTable(page, 'evenements_devis')).map((e) => [e.montant_verse, e.reste_a_payer]), { timeout: 20_000 })
    .toEqual([[675000, 1575000]]);
  const journal = await lireTable(page, 'journal');
  expect(journal.some((j) => j.action === 'MODIFICATION' && j.cible === 'evenements_devis:eve-ngono')).toBe(true);

  // The phone sees the event's new balance once the principal has published it.
  await expect
    .poll(
      async () => {
        await tel.reload();
        await tel.getByTestId('acces-module1').click();
        return tel
          .getByTestId('indicateur-module1')
          .filter({ hasText: 'Reste à recouvrer' })
          .locator('.korval-indicateur-valeur')
          .textContent();
      },
      { timeout: 30_000, intervals: [1_000, 2_000, 4_000] },
    )
    .toBe('1 575 000 FCFA');
  await contexte.close();
});
