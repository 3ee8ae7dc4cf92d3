// Two principal devices, each its own headless host and HOME, exchange synchronisation packages; a record changed
// on both sides at the same version raises a conflict, settled once each way.
import { readFileSync } from 'node:fs';
import type { Page } from '@playwright/test';
import { expect, test } from './hote';
import { cheminAnnonce, ouvrirEquipe } from './echanges';
import { fichierCreux, surveillerLectures } from './fichiers-sauvegarde';
import { lireTable, modifierFiche } from './support/base.mjs';
import { arreterHote, demarrerHote } from './support/hote.mjs';
import { installerProprietaire } from './parcours';

test.use({ viewport: { width: 1280, height: 900 } });

const T1 = 'evenements_devis';

const derniers = new Map<Page, string>();

async function exporter(page: Page): Promise<Buffer> {
  await page.getByTestId('btn-exporter-paquet-sync').click();
  const chemin = await cheminAnnonce(page, 'Paquet de synchronisation exporté (incluant 0 suppression(s)). Fichier enregistré dans : ', {
    ligne: 'message-equipe',
    autreQue: derniers.get(page),
  });
  expect(chemin).toMatch(/\/Documents\/KORVAL Festivo Pro\/sync-fsv-\d+\.json$/);
  derniers.set(page, chemin);
  return readFileSync(chemin);
}

async function importer(page: Page, paquet: Buffer, message: string): Promise<void> {
  await page.getByTestId('input-importer-paquet-sync').setInputFiles({ name: 'sync.json', mimeType: 'application/json', buffer: paquet });
  await expect(page.getByTestId('message-equipe')).toContainText(message);
}

test('two devices exchange packages and settle a conflict each way', async ({ page, hote, browser }) => {
  const hoteB = await demarrerHote();
  const pageB = await browser.newPage({ viewport: { width: 1280, height: 900 } });
  try {
    await installerProprietaire(page, hote.url);
    await page.getByTestId('charger-exemples-accueil').click();
    await expect(page.getByTestId('total-enregistrements')).toHaveText('15');
    await ouvrirEquipe(page);
    const p1 = await exporter(page);
    expect(JSON.parse(p1.toString('utf8')).appareil_emetteur).toMatch(/^FSV-[0-9A-F]{8}$/);

    await installerProprietaire(pageB, hoteB.url);
    await ouvrirEquipe(pageB);
    await importer(pageB, Buffer.from('pas un paquet'), 'Fichier de synchronisation invalide.');
    await importer(pageB, p1, 'Synchronisation : 15 ajouté(s), 0 mis à jour, 0 supprimé(s), 0 conflit(s) à arbitrer.');
    expect(await lireTable(pageB, T1)).toEqual(await lireTable(page, T1));

    // The same two events edited on both devices from version 1.
    for (const [p, cote] of [
      [page, 'A'],
      [pageB, 'B'],
    ] as const) {
      await modifierFiche(p, T1, 'ex-module1-1', { client_nom: `Mariage vu par ${cote}` });
      await modifierFiche(p, T1, 'ex-module1-2', { client_nom: `Séminaire vu par ${cote}`, lieu_reception: `Salle ${cote}` });
    }
    const p2 = await exporter(page);
    await importer(pageB, p2, 'Synchronisation : 0 ajouté(s), 0 mis à jour, 0 supprimé(s), 2 conflit(s) à arbitrer.');
    const fenetre = pageB.getByRole('dialog', { name: 'Résolution de conflit de synchronisation' });
    await expect(fenetre.getByRole('heading')).toHaveText('Conflit de synchronisation (2 restants)');

    // "Reporter" drops the queue and changes nothing; the same package brings the conflicts back.
    await fenetre.getByRole('button', { name: 'Reporter' }).click();
    await expect(fenetre).toBeHidden();
    expect((await lireTable(pageB, T1)).find((f) => f.id === 'ex-module1-1')).toMatchObject({
      client_nom: 'Mariage vu par B',
      version_enregistrement: 2,
    });
    await importer(pageB, p2, '2 conflit(s) à arbitrer.');

    await expect(fenetre.getByRole('heading')).toHaveText('Conflit de synchronisation (2 restants)');
    await expect(fenetre).toContainText('Module : Événements, devis et acomptes · Fiche ex-module1-1 · Conflit paquet local (.json)');
    await expect(fenetre.getByRole('columnheader')).toHaveText(['Champ', 'Ma version locale (v2)', 'Version distante / Maître (v2)']);
    const ligneClient = fenetre.getByRole('row', { name: /Client ou entreprise/ });
    await expect(ligneClient).toHaveAttribute('data-differe', 'oui');
    await expect(ligneClient.getByRole('cell')).toHaveText(['Mariage vu par B', 'Mariage vu par A']);
    await expect(fenetre.locator('tbody tr[data-differe="oui"]')).toHaveCount(1);
    await pageB.screenshot({ path: test.info().outputPath('conflit.png') });

    await pageB.getByTestId('conflit-garder-local').click();
    await expect(fenetre.getByRole('heading')).toHaveText('Conflit de synchronisation (1 restant)');
    await expect(fenetre.locator('tbody tr[data-differe="oui"]')).toHaveCount(2);
    await pageB.getByTestId('conflit-prendre-distant').click();
    await expect(fenetre).toBeHidden();

    const surB = await lireTable(pageB, T1);
    const [b1, b2] = ['ex-module1-1', 'ex-module1-2'].map((id) => surB.find((f) => f.id === id)!);
    expect(b1).toMatchObject({ client_nom: 'Mariage vu par B', version_enregistrement: 3 });
    expect(b2).toMatchObject({ client_nom: 'Séminaire vu par A', lieu_reception: 'Salle A', version_enregistrement: 3 });
    await pageB.getByRole('button', { name: 'Audit' }).click();
    const journal = pageB.getByTestId('ecran-journal');
    await expect(journal.getByRole('row', { name: /CONFLIT_RESOLU_LOCAL/ })).toContainText('Événements · EVE-2026-011');
    await expect(journal.getByRole('row', { name: /CONFLIT_RESOLU_DISTANT/ })).toContainText('Événements · EVE-2026-012');

    // B's package takes both settled records back to A as newer versions.
    await ouvrirEquipe(pageB);
    const p3 = await exporter(pageB);
    await importer(page, p3, 'Synchronisation : 0 ajouté(s), 2 mis à jour, 0 supprimé(s), 0 conflit(s) à arbitrer.');
    const surA = await lireTable(page, T1);
    expect(surA.find((f) => f.id === 'ex-module1-1')).toEqual(b1);
    expect(surA.find((f) => f.id === 'ex-module1-2')).toEqual(b2);
  } finally {
    await pageB.close();
    await arreterHote(hoteB);
  }
});

test('a package too large is refused before a byte of it is read', async ({ page, hote }) => {
  await installerProprietaire(page, hote.url);
  await page.getByTestId('charger-exemples-accueil').click();
  await expect(page.getByTestId('total-enregistrements')).toHaveText('15');
  const avant = await lireTable(page, T1);
  await ouvrirEquipe(page);
  const creux = fichierCreux(128 * 1024 * 1024 + 1);
  const veille = await surveillerLectures(creux.chemin);
  try {
    await page.getByTestId('input-importer-paquet-sync').setInputFiles(creux.chemin);
    await expect(page.getByTestId('message-equipe')).toHaveText(
      "Fichier trop volumineux (129 Mo) : un paquet de synchronisation ne dépasse pas 128 Mo. Le fichier n'a pas été lu et aucune donnée n'a été modifiée.",
    );
    await expect(page.getByTestId('input-importer-paquet-sync')).toBeEnabled();
    await page.screenshot({ path: test.info().outputPath('paquet-trop-gros.png') });
    expect(veille.lectures()).toBe(0);
  } finally {
    veille.arreter();
    creux.effacer();
  }
  expect(await lireTable(page, T1)).toEqual(avant);
});
