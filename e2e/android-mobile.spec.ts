// The interface's mobile branch as the APK runs it: the page gets the APK's own plug-in script
// (android/assets/korval-natif.js) and, in place of the Java side, a stand-in that forwards the collaboration
// operations to the real arm64 server, run under qemu through the pipe driver exactly as the application runs it.
// The owner's page finds the plug-in, starts sharing; a staff browser joins and saves; the owner's device applies it.
import { test as base, type Page } from '@playwright/test';
import { spawn, type ChildProcess } from 'node:child_process';
import { mkdtempSync, mkdirSync, rmSync } from 'node:fs';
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
        ok({ url: url[1], jeton: jeton[1], processus });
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

/** The Java side of the plug-in, played in the page: the collaboration operations go to the real server. */
async function installerCoteJava(page: Page, jeton: string): Promise<void> {
  await page.addInitScript((jeton: string) => {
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
        const ligne = commandes[operation];
        if (!ligne) return repondre({ ok: false, erreur: 'indisponible sur ce banc' });
        const recus = JSON.parse(argsJson) as Record<string, unknown>;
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
  // No automatic backups on this device: said plainly in the settings, with no backup date or warning that could
  // never change, on the dashboard either.
  await expect(page.getByTestId('accueil')).toBeVisible();
  await expect(page.getByTestId('derniere-sauvegarde-tableau')).toHaveCount(0);
  await ouvrirParametres(page);
  await expect(page.getByTestId('sauvegardes-auto-indisponibles')).toHaveText(
    "Les sauvegardes automatiques ne sont pas disponibles sur cet appareil Android. Exportez régulièrement une sauvegarde chiffrée ci-dessus et gardez-la hors de l'appareil.",
  );
  await expect(page.getByTestId('btn-activer-auto')).toHaveCount(0);
  await expect(page.getByTestId('derniere-sauvegarde-parametres')).toHaveCount(0);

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
