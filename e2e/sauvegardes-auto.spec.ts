// Automatic backups through the real headless host with the page's clock moved: switched on once, a missing second
// folder said then served at the next occasion, a backup every 24 h and at the close, files an independent reader
// opens with the phrase, the key kept private and forgotten, and a restore from the list preceded by its safety copy.
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, readdirSync, readFileSync, statSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { expect, test } from './hote';
import { ouvrirParametres } from './echanges';
import { lireTable } from './support/base.mjs';
import { cheminHote, cheminLocal, HOTE_WINDOWS, invoquerHote } from './support/hote.mjs';
import { installerProprietaire } from './parcours';

test.use({ viewport: { width: 1280, height: 900 } });

const PHRASE = 'Brazzaville 2026';
const H = 3_600_000;
const LECTEUR = fileURLToPath(new URL('./support/lire-sauvegarde.mjs', import.meta.url));

const nosFichiers = (dossier: string) =>
  existsSync(dossier) ? readdirSync(dossier).filter((n) => /^fsv-sauvegarde-\d+-(auto|securite)\.korval\.json$/.test(n)) : [];
const enExpression = (texte: string) => texte.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
const lireAvecNode = (chemin: string, phrase = PHRASE) =>
  JSON.parse(
    execFileSync('node', [LECTEUR, chemin, phrase], { encoding: 'utf8', maxBuffer: 1 << 30, stdio: ['ignore', 'pipe', 'ignore'] }),
  ) as Record<string, unknown[]>;

test('sauvegardes automatiques : calendrier, second dossier, fermeture, lecteur indépendant, copie de sécurité', async ({ page, hote }) => {
  test.setTimeout(240_000);
  // Under wine every host shares one profile (the prefix's): what an earlier run left there goes first.
  if (HOTE_WINDOWS) {
    const restes = (await invoquerHote(hote, 'sauvegarde_auto_lister', { dossierApp: 'KORVAL Festivo Pro', dossier: '' })) as {
      nom: string;
    }[];
    for (const { nom } of restes)
      await invoquerHote(hote, 'sauvegarde_auto_supprimer', { dossierApp: 'KORVAL Festivo Pro', dossier: '', nom });
    await invoquerHote(hote, 'sauvegarde_auto_oublier_cle', {});
  }
  await page.clock.install({ time: new Date(2026, 11, 14, 8, 0) });
  await installerProprietaire(page, hote.url);
  await page.getByTestId('charger-exemples-accueil').click();
  await expect(page.getByTestId('total-enregistrements')).toHaveText('15');
  await expect(page.getByTestId('derniere-sauvegarde-tableau')).toContainText('Dernière sauvegarde : aucune');
  await expect(page.getByTestId('retard-sauvegarde-tableau')).toBeVisible();
  const evenements = (await lireTable(page, 'evenements_devis')).length;

  await ouvrirParametres(page);
  const usb = join(hote.home, 'cle-usb');
  const usbHote = cheminHote(usb);
  await page.getByTestId('input-dossier-secondaire').fill(usbHote);
  await page.getByTestId('btn-dossier-secondaire').click();
  await page.getByTestId('input-phrase-auto').fill(PHRASE);
  await page.getByTestId('input-confirmation-auto').fill(`${PHRASE}.`);
  await page.getByTestId('btn-activer-auto').click();
  await expect(page.getByTestId('message-parametres')).toContainText('Les deux saisies de la phrase secrète ne correspondent pas.');
  await page.getByTestId('input-confirmation-auto').fill(PHRASE);
  await page.getByTestId('btn-activer-auto').click();

  // The first backup goes at once; the USB key is absent, which is said plainly.
  await expect(page.getByTestId('echec-sauvegarde-auto')).toHaveText(
    `Copie dans le second dossier (${usbHote}) impossible : Dossier de sauvegarde introuvable : ${usbHote}. Nouvel essai à la prochaine sauvegarde.`,
    { timeout: 30_000 },
  );
  // The main folder as the host names it: under the documents folder of this account.
  const ligne = page.getByTestId('derniere-sauvegarde-parametres');
  await expect(ligne).toHaveText(/^Dernière sauvegarde : 14\/12\/2026 à 08:0\d, dans .+$/);
  const principalHote = /, dans (.+)$/.exec((await ligne.textContent()) ?? '')![1];
  if (HOTE_WINDOWS) expect(principalHote).toMatch(/^[A-Z]:\\users\\[^\\]+\\Documents\\KORVAL Festivo Pro\\Sauvegardes$/);
  else expect(principalHote).toBe(join(hote.home, 'Documents', 'KORVAL Festivo Pro', 'Sauvegardes'));
  const principal = cheminLocal(principalHote);
  expect(nosFichiers(principal)).toHaveLength(1);
  await page.screenshot({ path: test.info().outputPath('parametres-sauvegardes-auto.png'), fullPage: true });

  // The key, in the state folder beside the access file: this account only (its mode on Linux, DPAPI on Windows,
  // whose sealed blob is longer than the 32 bytes of the key itself), no phrase in it; each file opens with the
  // phrase in a reader that shares no code.
  const fichierCle = join(dirname(cheminLocal(hote.fichierAcces)), 'sauvegarde_auto_cle.json');
  const cleGardee = readFileSync(fichierCle, 'utf8');
  expect(cleGardee).not.toContain(PHRASE);
  const octetsCle = Buffer.from((JSON.parse(cleGardee) as { cle: string }).cle, 'base64').length;
  if (HOTE_WINDOWS) expect(octetsCle).toBeGreaterThan(32);
  else {
    expect(octetsCle).toBe(32);
    expect(statSync(fichierCle).mode & 0o777).toBe(0o600);
  }
  const premier = lireAvecNode(join(principal, nosFichiers(principal)[0]));
  expect(premier.evenements_devis).toHaveLength(evenements);
  expect(() => lireAvecNode(join(principal, nosFichiers(principal)[0]), 'mauvaise phrase')).toThrow();

  // The key comes back; 23 h later nothing is due, at 24 h a backup lands in both folders and the failure clears.
  mkdirSync(usb);
  await page.clock.fastForward(23 * H);
  await page.waitForTimeout(1500);
  expect(nosFichiers(principal)).toHaveLength(1);
  await page.clock.fastForward(H + 60_000);
  await expect.poll(() => nosFichiers(principal).length, { timeout: 30_000 }).toBe(2);
  await expect.poll(() => nosFichiers(usb).length).toBe(1);
  // A day of inactivity locked the session; the backups ran all the same.
  await page.getByTestId('login-pin').fill('123456');
  await page.getByTestId('bouton-deverrouiller').click();
  await expect(page.getByTestId('derniere-sauvegarde-tableau')).toHaveText(
    new RegExp(`^Dernière sauvegarde : 15/12/2026 à 08:\\d\\d, dans ${enExpression(principalHote)}$`),
  );
  await page.screenshot({ path: test.info().outputPath('tableau-derniere-sauvegarde.png') });
  await ouvrirParametres(page);
  await expect(page.getByTestId('echec-sauvegarde-auto')).toBeHidden();
  await expect(page.getByTestId('derniere-sauvegarde-parametres')).toContainText('Dernière sauvegarde : 15/12/2026 à 08:');

  // The window's close: the host awaits the page's hook, which writes the closing backup within its bound. The
  // day's earlier file goes: rotation keeps one file a day.
  const avantLaFermeture = nosFichiers(principal).sort();
  const avantFermeture = Date.now();
  await page.evaluate(() => (window as unknown as { __korvalAvantFermeture(): Promise<unknown> }).__korvalAvantFermeture());
  expect(Date.now() - avantFermeture).toBeLessThan(5000);
  const apresLaFermeture = nosFichiers(principal).sort();
  expect(apresLaFermeture).toHaveLength(2);
  expect(apresLaFermeture[0]).toBe(avantLaFermeture[0]);
  expect(apresLaFermeture[1] > avantLaFermeture[1]).toBe(true);
  expect(nosFichiers(usb)).toEqual([apresLaFermeture[1]]);

  // Delete the samples, then restore the first automatic file from the list: a safety copy of the emptied data comes first.
  await page.getByTestId('btn-effacer-exemples').click();
  await expect(page.getByTestId('message-parametres')).toContainText('15 exemples supprimés');
  await page.getByTestId('btn-restaurer-sauvegarde').click();
  const proposees = page.getByTestId('choix-restauration').getByTestId('sauvegarde-auto-proposee');
  await expect(proposees).toHaveCount(3);
  const noms = await proposees.evaluateAll((els) => els.map((e) => (e as HTMLElement).dataset.nom ?? ''));
  expect(noms).toEqual([...noms].sort().reverse());
  await page.screenshot({ path: test.info().outputPath('choix-restauration.png') });
  await proposees.last().click();
  await page.getByTestId('input-phrase-sauvegarde').fill(PHRASE);
  await page.getByTestId('confirmer-sauvegarde').click();
  await expect(page.getByTestId('message-parametres')).toHaveText(/Sauvegarde restaurée : 5 module\(s\), 15 fiche\(s\)\./, {
    timeout: 60_000,
  });
  expect(await lireTable(page, 'evenements_devis')).toHaveLength(evenements);
  const copies = nosFichiers(principal).filter((n) => n.includes('-securite'));
  expect(copies).toHaveLength(1);
  expect(lireAvecNode(join(principal, copies[0])).evenements_devis).toEqual([]);

  // The safety copy is the newest file offered, and undoes the restore.
  await page.getByTestId('btn-restaurer-sauvegarde').click();
  await expect(proposees.first()).toHaveAttribute('data-nom', copies[0]);
  await proposees.first().click();
  await page.getByTestId('input-phrase-sauvegarde').fill(PHRASE);
  await page.getByTestId('confirmer-sauvegarde').click();
  await expect(page.getByTestId('message-parametres')).toHaveText(/Sauvegarde restaurée : 5 module\(s\), 0 fiche\(s\)\./, {
    timeout: 60_000,
  });
  expect(await lireTable(page, 'evenements_devis')).toEqual([]);

  // Switching off forgets the key for good; the dashboard still says when the last backup was.
  await page.getByTestId('btn-desactiver-auto').click();
  await expect(page.getByTestId('message-parametres')).toContainText('Sauvegardes automatiques désactivées');
  expect(existsSync(fichierCle)).toBe(false);
  await page.getByRole('navigation', { name: 'Navigation principale' }).getByRole('button', { name: 'Accueil', exact: true }).click();
  await expect(page.getByTestId('accueil')).toBeVisible();
  await expect(page.getByTestId('derniere-sauvegarde-tableau')).toContainText('Dernière sauvegarde : 15/12/2026 à 08:');
});
