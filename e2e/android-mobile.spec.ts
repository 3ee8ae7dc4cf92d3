// The interface's mobile branch as the APK runs it: the page gets the APK's own plug-in script
// (android/assets/korval-natif.js) and, in place of the Java side, a stand-in that forwards the collaboration
// operations to the real arm64 server, run under qemu through the pipe driver exactly as the application runs it.
// The owner's page finds the plug-in, starts sharing; a staff browser joins and saves; the owner's device applies it.
// Automatic backups go through the plug-in's operations too; here its Java side hands them to the same server's
// file commands (the phone writes through MediaStore and keeps the key in its keystore, which only a device runs).
import { test as base, type Page } from '@playwright/test';
import { execFileSync, spawn, type ChildProcess } from 'node:child_process';
import { existsSync, mkdtempSync, mkdirSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { demarrerPartage, inviter, LANCEMENT_LAN, rejoindre, saisirEvenement } from './collaborateur-outils';
import { lireTable } from './support/base.mjs';
import { ouvrirParametres } from './echanges';
import { expect } from './hote';
import { installerProprietaire } from './parcours';

const PILOTE = fileURLToPath(new URL('../tests/android/pilote-tuyau.mjs', import.meta.url));

interface Pilote {
  url: string;
  jeton: string;
  processus: ChildProcess;
  /** The driver's HOME: the server's documents folder is its Documents. */
  racine: string;
}

async function demarrerPilote(): Promise<Pilote> {
  const racine = mkdtempSync(join(tmpdir(), 'korval-android-'));
  mkdirSync(join(racine, 'tmp'));
  const processus = spawn(process.execPath, [PILOTE, '--mobile', '--ui-port', '0'], {
    env: { ...process.env, HOME: racine, XDG_DATA_HOME: join(racine, 'donnees'), TMPDIR: join(racine, 'tmp') },
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  processus.on('exit', () => rmSync(racine, { recursive: true, force: true }));
  return new Promise((ok, ko) => {
    let sortie = '';
    const minuterie = setTimeout(() => ko(new Error(`Le pilote n'a rien annoncé : ${sortie}`)), 60_000);
    processus.stdout!.on('data', (d: Buffer) => {
      sortie += d.toString();
      const jeton = /^Jeton: ([0-9a-f]{64})$/m.exec(sortie);
      const url = /^Interface: (http:\/\/127\.0\.0\.1:\d+\/)$/m.exec(sortie);
      if (jeton && url) {
        clearTimeout(minuterie);
        ok({ url: url[1], jeton: jeton[1], processus, racine });
      }
    });
    processus.on('exit', (code) => ko(new Error(`Le pilote s'est arrêté (${code}) : ${sortie}`)));
  });
}

const test = base.extend<{ pilote: Pilote }>({
  pilote: async ({}, use) => {
    const p = await demarrerPilote();
    await use(p);
    await new Promise<void>((ok) => {
      if (p.processus.exitCode !== null) return ok();
      p.processus.once('exit', () => ok());
      p.processus.kill('SIGTERM');
    });
  },
});
test.use({ launchOptions: LANCEMENT_LAN });

/**
 * The Java side of the plug-in, played in the page: the collaboration operations go to the real server; the automatic
 * backups' operations to its file commands, with the same arguments and the answers shaped as the plug-in shapes
 * them (ReglesSauvegardesAuto.java), and no second folder, as on the phone.
 */
async function installerCoteJava(page: Page, jeton: string): Promise<void> {
  await page.addInitScript((jeton: string) => {
    const vide = () => ({});
    const sauvegardes: Record<string, [string, (r: unknown) => object]> = {
      writeAutoBackup: ['sauvegarde_auto_ecrire', (path) => ({ path })],
      listAutoBackups: [
        'sauvegarde_auto_lister',
        (l) => ({ files: (l as { nom: string; octets: number }[]).map((f) => ({ name: f.nom, bytes: f.octets })) }),
      ],
      readAutoBackup: ['sauvegarde_auto_lire', (text) => ({ text })],
      removeAutoBackup: ['sauvegarde_auto_supprimer', vide],
      keepAutoBackupKey: ['sauvegarde_auto_retenir_cle', vide],
      autoBackupKey: ['sauvegarde_auto_cle', (c) => (c ? { key: (c as { cle: string }).cle, salt: (c as { sel: string }).sel } : {})],
      forgetAutoBackupKey: ['sauvegarde_auto_oublier_cle', vide],
    };
    const commandes: Record<string, [string, string[]]> = {
      startWifiServer: ['demarrer_serveur_wifi', ['port', 'snapshotJson']],
      stopWifiServer: ['arreter_serveur_wifi', []],
      wifiServerStatus: ['etat_serveur_wifi', []],
      updateWifiSnapshot: ['maj_snapshot_wifi', ['snapshotJson']],
      pullWifiMutations: ['tirer_mutations_wifi', []],
      revokeWifiSession: ['revoquer_session_wifi', ['token']],
    };
    const w = window as unknown as Record<string, unknown> & { __operationsNatives: string[] };
    w.__operationsNatives = [];
    w.__korvalNatifJava = {
      appeler(operation: string, argsJson: string, id: number) {
        w.__operationsNatives.push(operation);
        const repondre = (r: unknown) => (w.__korvalNatifRepondre as (i: number, r: unknown) => void)(id, r);
        const recus = JSON.parse(argsJson) as Record<string, unknown>;
        const sauvegarde = sauvegardes[operation];
        if (sauvegarde) {
          if (recus.dossier) return repondre({ ok: false, erreur: `Second dossier indisponible sur Android : ${String(recus.dossier)}` });
          return void fetch('/__hote/invoke', {
            method: 'POST',
            headers: { 'Content-Type': 'application/json', 'X-Korval-Bridge': jeton },
            body: JSON.stringify({ commande: sauvegarde[0], args: recus }),
          })
            .then((r) => r.json())
            .then((r: { ok: boolean; resultat?: unknown; erreur?: string }) =>
              repondre(r.ok ? { ok: true, valeur: sauvegarde[1](r.resultat) } : r),
            );
        }
        const ligne = commandes[operation];
        if (!ligne) return repondre({ ok: false, erreur: 'indisponible sur ce banc' });
        const args = Object.fromEntries(ligne[1].filter((n) => n in recus).map((n) => [n, recus[n]]));
        void fetch('/__hote/invoke', {
          method: 'POST',
          headers: { 'Content-Type': 'application/json', 'X-Korval-Bridge': jeton },
          body: JSON.stringify({ commande: ligne[0], args }),
        })
          .then((r) => r.json())
          .then((r: { ok: boolean; resultat?: unknown; erreur?: string }) =>
            repondre(r.ok ? { ok: true, valeur: typeof r.resultat === 'string' ? { json: r.resultat } : {} } : r),
          );
      },
    };
  }, jeton);
}

test('le propriétaire partage depuis son téléphone Android, un collaborateur enregistre, le propriétaire applique', async ({
  page,
  pilote,
  browser,
}) => {
  test.setTimeout(240_000);
  await installerCoteJava(page, pilote.jeton);
  await installerProprietaire(page, pilote.url, { structure: 'Saveurs du Fleuve' });
  // The interface's own detection: the mobile plug-in, and no desktop bridge.
  expect(
    await page.evaluate(() => {
      const w = window as unknown as { korvalHote?: unknown; Capacitor?: { isNativePlatform(): boolean; getPlatform(): string } };
      return { bureau: w.korvalHote === undefined, natif: w.Capacitor?.isNativePlatform(), plateforme: w.Capacitor?.getPlatform() };
    }),
  ).toEqual({ bureau: true, natif: true, plateforme: 'android' });
  await expect(page.getByTestId('accueil')).toBeVisible();

  const port = await demarrerPartage(page);
  const awa = { nom: 'Awa Mbemba', identifiant: 'awa', mdp: 'initial1', pin: '112233', role: 'gestionnaire' };
  const code = await inviter(page, awa);

  const contexte = await browser.newContext({ viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true });
  const tel = await contexte.newPage();
  await rejoindre(tel, port, code, awa, { mdp: 'personnel9', pin: '654321' });
  await tel.getByTestId('acces-module1').click();
  await saisirEvenement(tel, 'Mariage Kodia');

  // Pulled by the owner's two-second cycle through pullWifiMutations, then written into its own database.
  await expect
    .poll(async () => (await lireTable(page, 'evenements_devis')).map((f) => String(f.client_nom)), { timeout: 60_000 })
    .toContain('Mariage Kodia');
  const operations = await page.evaluate(() => (window as unknown as { __operationsNatives: string[] }).__operationsNatives);
  for (const o of ['startWifiServer', 'updateWifiSnapshot', 'pullWifiMutations']) expect(operations).toContain(o);
  await contexte.close();
});

test("un refus du serveur arrive à la page comme le seul texte d'erreur, comme sur le bureau", async ({ page, pilote }) => {
  await installerCoteJava(page, pilote.jeton);
  await page.goto(pilote.url);
  const refus = await page.evaluate(() => {
    const natif = (window as unknown as { Capacitor: { Plugins: { KorvalNative: Record<string, (a: object) => Promise<unknown>> } } })
      .Capacitor.Plugins.KorvalNative;
    return natif.updateWifiSnapshot({ snapshotJson: 3 }).then(
      () => 'accepté',
      (e: unknown) => e,
    );
  });
  expect(refus).toBe('Argument invalide : snapshotJson (attendu : texte)');
});

const PHRASE = 'Pointe-Noire 2026';
const LECTEUR = fileURLToPath(new URL('./support/lire-sauvegarde.mjs', import.meta.url));
const nosFichiers = (dossier: string) =>
  existsSync(dossier) ? readdirSync(dossier).filter((n) => /^fsv-sauvegarde-\d+-(auto|securite)\.korval\.json$/.test(n)) : [];
const lireAvecNode = (chemin: string) =>
  JSON.parse(
    execFileSync('node', [LECTEUR, chemin, PHRASE], { encoding: 'utf8', maxBuffer: 1 << 30, stdio: ['ignore', 'pipe', 'ignore'] }),
  ) as Record<string, unknown[]>;

test('les sauvegardes automatiques passent par le module Android : activées, écrites, proposées et précédées de leur copie de sécurité', async ({
  page,
  pilote,
}) => {
  test.setTimeout(240_000);
  await installerCoteJava(page, pilote.jeton);
  await installerProprietaire(page, pilote.url, { structure: 'Saveurs du Fleuve' });
  await page.getByTestId('charger-exemples-accueil').click();
  await expect(page.getByTestId('total-enregistrements')).toHaveText('15');
  // The dashboard says what the settings can change now.
  await expect(page.getByTestId('derniere-sauvegarde-tableau')).toContainText('Dernière sauvegarde : aucune');
  const evenements = (await lireTable(page, 'evenements_devis')).length;

  await ouvrirParametres(page);
  await expect(page.getByTestId('sauvegardes-auto-indisponibles')).toHaveCount(0);
  // A phone reaches no second folder by a typed path.
  await expect(page.getByTestId('input-dossier-secondaire')).toHaveCount(0);
  await page.getByTestId('input-phrase-auto').fill(PHRASE);
  await page.getByTestId('input-confirmation-auto').fill(PHRASE);
  await page.getByTestId('btn-activer-auto').click();
  const principal = join(pilote.racine, 'Documents', 'KORVAL Festivo Pro', 'Sauvegardes');
  await expect(page.getByTestId('derniere-sauvegarde-parametres')).toHaveText(
    new RegExp(`^Dernière sauvegarde : \\d\\d/\\d\\d/\\d{4} à \\d\\d:\\d\\d, dans ${principal.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')}$`),
    { timeout: 60_000 },
  );
  await expect(page.getByTestId('echec-sauvegarde-auto')).toHaveCount(0);
  // No closing backup is promised: Android stops an application without notice.
  await expect(page.getByTestId('section-sauvegardes-auto')).toContainText('toutes les 24 h et une copie de sécurité');
  await page.screenshot({ path: test.info().outputPath('android-sauvegardes-auto.png'), fullPage: true });
  const [premier] = nosFichiers(principal);
  expect(nosFichiers(principal)).toEqual([premier]);
  expect(lireAvecNode(join(principal, premier)).evenements_devis).toHaveLength(evenements);

  // Restoring the listed file, read back through the plug-in, after a safety copy of the emptied data.
  await page.getByTestId('btn-effacer-exemples').click();
  await expect(page.getByTestId('message-parametres')).toContainText('15 exemples supprimés');
  await page.getByTestId('btn-restaurer-sauvegarde').click();
  const proposees = page.getByTestId('choix-restauration').getByTestId('sauvegarde-auto-proposee');
  await expect(proposees).toHaveCount(1);
  await expect(proposees).toHaveAttribute('data-nom', premier);
  await proposees.click();
  await page.getByTestId('input-phrase-sauvegarde').fill(PHRASE);
  await page.getByTestId('confirmer-sauvegarde').click();
  await expect(page.getByTestId('message-parametres')).toHaveText(/Sauvegarde restaurée : 5 module\(s\), 15 fiche\(s\)\./, {
    timeout: 60_000,
  });
  expect(await lireTable(page, 'evenements_devis')).toHaveLength(evenements);
  const copies = nosFichiers(principal).filter((n) => n.includes('-securite'));
  expect(copies).toHaveLength(1);
  expect(lireAvecNode(join(principal, copies[0])).evenements_devis).toEqual([]);

  const operations = await page.evaluate(() => (window as unknown as { __operationsNatives: string[] }).__operationsNatives);
  for (const o of ['keepAutoBackupKey', 'autoBackupKey', 'writeAutoBackup', 'listAutoBackups', 'readAutoBackup']) {
    expect(operations).toContain(o);
  }

  // Switched off: the kept key goes, and the plug-in answers that none is kept.
  await page.getByTestId('btn-desactiver-auto').click();
  await expect(page.getByTestId('message-parametres')).toContainText(
    'Sauvegardes automatiques désactivées : la clé gardée sur cet appareil est effacée.',
  );
  expect(
    await page.evaluate(() =>
      (
        window as unknown as { Capacitor: { Plugins: { KorvalNative: Record<string, (a: object) => Promise<unknown>> } } }
      ).Capacitor.Plugins.KorvalNative.autoBackupKey({}),
    ),
  ).toEqual({});
});
