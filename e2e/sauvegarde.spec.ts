// Encrypted backup through the real headless host: the file lands under the test HOME, a wrong phrase changes
// nothing, the right one brings every record back.
import { randomBytes } from 'node:crypto';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import type { Page } from '@playwright/test';
import { expect, test } from './hote';
import { cheminAnnonce, ouvrirParametres } from './echanges';
import { fichierCreux, sauvegardeChiffree, surveillerLectures, texteEnveloppe } from './fichiers-sauvegarde';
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

const MESSAGE_ITERATIONS =
  "Fichier de sauvegarde refusé : il demande un nombre d'itérations de dérivation autre que les 600 000 de ce format. " +
  "Aucune donnée n'a été modifiée.";

/** The owner's settings screen over the fifteen samples; what the tables held then. */
async function parametresAvecExemples(page: Page, url: string) {
  await installerProprietaire(page, url);
  await page.getByTestId('charger-exemples-accueil').click();
  await expect(page.getByTestId('total-enregistrements')).toHaveText('15');
  const avant = await lireTable(page, T1);
  await ouvrirParametres(page);
  return avant;
}

const restaurations = async (page: Page) =>
  (await lireTable(page, 'journal')).filter((e) => (e as { action?: string }).action === 'RESTAURATION_SAUVEGARDE');

test('a hostile iteration count is refused before deriving, an oversize file before a byte is read', async ({ page, hote }) => {
  const avant = await parametresAvecExemples(page, hote.url);
  const modal = page.getByRole('dialog', { name: 'Sauvegarde chiffrée AES-256-GCM' });

  // 2^32 − 1 keeps WebCrypto busy for over half an hour; the refusal comes within the usual wait.
  for (const n of [4_294_967_295, Number.MAX_SAFE_INTEGER]) {
    const fichier = texteEnveloppe(n, randomBytes(16), randomBytes(12), randomBytes(64));
    await page
      .getByTestId('input-restaurer-sauvegarde')
      .setInputFiles({ name: 'hostile.korval.json', mimeType: 'application/json', buffer: fichier });
    await page.getByTestId('input-phrase-sauvegarde').fill('Pointe-Noire 2026');
    await page.getByTestId('confirmer-sauvegarde').click();
    await expect(modal.getByRole('alert')).toHaveText(MESSAGE_ITERATIONS);
    await expect(page.getByTestId('input-phrase-sauvegarde')).toBeEnabled();
    await expect(page.getByTestId('input-phrase-sauvegarde')).toBeFocused();
    if (n === 4_294_967_295) await page.screenshot({ path: test.info().outputPath('restauration-iterations-refusees.png') });
    await page.keyboard.press('Escape');
    await expect(modal).toBeHidden();
  }

  // One byte over the largest backup this application writes, as a hole: nothing real to read, and any read shows.
  const creux = fichierCreux(1024 * 1024 * 1024 + 1);
  const veille = await surveillerLectures(creux.chemin);
  try {
    await page.getByTestId('input-restaurer-sauvegarde').setInputFiles(creux.chemin);
    await expect(modal.getByRole('alert')).toHaveText(
      "Fichier trop volumineux (1 025 Mo) : une sauvegarde ne dépasse pas 1 024 Mo. Le fichier n'a pas été lu et aucune donnée n'a été modifiée.",
    );
    await expect(page.getByTestId('input-phrase-sauvegarde')).toBeDisabled();
    await expect(page.getByTestId('confirmer-sauvegarde')).toBeDisabled();
    await expect(page.getByTestId('annuler-sauvegarde')).toBeFocused();
    await page.screenshot({ path: test.info().outputPath('restauration-fichier-trop-gros.png') });
    await page.keyboard.press('Enter');
    await expect(modal).toBeHidden();
    expect(veille.lectures()).toBe(0);
  } finally {
    veille.arreter();
    creux.effacer();
  }
  expect(await lireTable(page, T1)).toEqual(avant);
  expect(await restaurations(page)).toEqual([]);
});

/** A backup large enough that its restore runs for seconds: 40,000 records in the first module. */
function grosseSauvegarde(phrase: string): Buffer {
  const fiches = Array.from({ length: 40_000 }, (_, i) => ({
    id: `lot-${i}`,
    client_nom: `Réception ${i} — famille Moukoko`,
    montant_total: 150_000 + i,
    version_enregistrement: 1,
  }));
  return sauvegardeChiffree({ application: 'com.korval.festivo', structure: { nomOrganisme: 'Autre traiteur' }, [T1]: fiches }, phrase);
}

test.describe('a restore that runs long', () => {
  // Node's own derivation of the file, then the page's reading, derivation and replacement on a shared machine.
  test.describe.configure({ timeout: 120_000 });
  const PHRASE = 'Brazzaville 2026';
  let fichier: Buffer;
  test.beforeAll(() => {
    fichier = grosseSauvegarde(PHRASE);
  });

  /** Waits for the step at every frame: the replacement lasts a few seconds, a slower poll could miss its start. */
  const etape = (page: Page, texte: string) =>
    page.waitForFunction((t) => document.querySelector('[data-testid="etape-sauvegarde"]')?.textContent === t, texte, {
      timeout: 60_000,
    });

  const lancer = async (page: Page) => {
    await page
      .getByTestId('input-restaurer-sauvegarde')
      .setInputFiles({ name: 'grosse.korval.json', mimeType: 'application/json', buffer: fichier });
    await page.getByTestId('input-phrase-sauvegarde').fill(PHRASE);
    await page.getByTestId('confirmer-sauvegarde').click();
  };

  test('is cancelled from the keyboard while it replaces the tables, and every record stays', async ({ page, hote }) => {
    const avant = await parametresAvecExemples(page, hote.url);
    const modal = page.getByRole('dialog', { name: 'Sauvegarde chiffrée AES-256-GCM' });
    await lancer(page);
    await etape(page, 'Remplacement des fiches…');
    await expect(page.getByTestId('annuler-sauvegarde')).toBeFocused();
    // The records written so far are counted while the thread writes them.
    await expect(page.getByTestId('avancement-sauvegarde')).toHaveText(/^\d+\u00a0%$/);
    await page.screenshot({ path: test.info().outputPath('restauration-en-cours.png') });
    await page.keyboard.press('Enter');
    await expect(page.getByTestId('message-parametres')).toContainText("Restauration annulée : aucune donnée n'a été modifiée.");
    await expect(modal).toBeHidden();
    expect(await lireTable(page, T1)).toEqual(avant);
    expect(await restaurations(page)).toEqual([]);
  });

  test('whose thread falls silent is given up, and the window stays usable', async ({ page, hote }) => {
    const avant = await parametresAvecExemples(page, hote.url);
    const modal = page.getByRole('dialog', { name: 'Sauvegarde chiffrée AES-256-GCM' });
    // The restore's real thread, frozen through the browser's debugging protocol once it has started: it then
    // sends nothing, beats included, and raises no error, as a thread that hangs or dies quietly.
    const cdp = await page.context().newCDPSession(page);
    const travailleurs: string[] = [];
    cdp.on('Target.attachedToTarget', (e) => {
      if (e.targetInfo.type === 'worker') travailleurs.push(e.sessionId);
    });
    await cdp.send('Target.setAutoAttach', { autoAttach: true, waitForDebuggerOnStart: false, flatten: false });
    await lancer(page);
    await etape(page, 'Remplacement des fiches…');
    expect(travailleurs).toHaveLength(1);
    for (const [id, method] of [
      [1, 'Debugger.enable'],
      [2, 'Debugger.pause'],
    ] as const) {
      await cdp.send('Target.sendMessageToTarget', { sessionId: travailleurs[0], message: JSON.stringify({ id, method }) });
    }
    await expect(modal.getByRole('alert')).toHaveText(
      "La restauration ne répondait plus et a été interrompue : aucune donnée n'a été modifiée. Vous pouvez réessayer ou fermer la fenêtre.",
      { timeout: 60_000 },
    );
    await expect(page.getByTestId('input-phrase-sauvegarde')).toBeEnabled();
    await expect(page.getByTestId('confirmer-sauvegarde')).toBeEnabled();
    await page.screenshot({ path: test.info().outputPath('restauration-muette.png') });
    expect(await lireTable(page, T1)).toEqual(avant);
    expect(await restaurations(page)).toEqual([]);
    await page.keyboard.press('Escape');
    await expect(modal).toBeHidden();
  });
});
