// A staff phone's browser killed right after it said a change was kept offline (Android does this to a tab in the
// background): the real Chromium is killed with SIGKILL at a random moment after the message, started again on the
// same profile, and the change is still waiting on the join screen, then reaches the owner once its account signs in.
// Each round draws its own moment; KORVAL_ESSAIS_NAVIGATEUR_TUE sets how many rounds (the benchmark runs a hundred).
import { spawn, type ChildProcess } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium, type Browser, type Page } from '@playwright/test';
import {
  connexionDirecte,
  couper,
  demarrerPartage,
  inviter,
  LANCEMENT_LAN,
  rejoindre,
  saisirEvenement,
  adresseLan,
} from './collaborateur-outils';
import { installerProprietaire } from './parcours';
import { expect, test } from './hote';
import { lireTable } from './support/base.mjs';
import { ARGUMENT_HOTE_LAN, ARGUMENTS_CHROMIUM, CHROMIUM } from './support/chromium.mjs';

test.use({ launchOptions: LANCEMENT_LAN });

const ESSAIS = Number(process.env.KORVAL_ESSAIS_NAVIGATEUR_TUE ?? 3);
const AWA = { nom: 'Awa Mbemba', identifiant: 'awa', mdp: 'initial1', pin: '112233', role: 'gestionnaire' };
const PERSO = { mdp: 'personnel9', pin: '654321' };
const HORS_LIGNE = 'Hors ligne : opération mise en brouillon local et sera synchronisée au retour du Wi-Fi.';

/** Chromium on a profile of its own, driven through its debugging port; killed with its whole process group. */
async function lancerTelephone(profil: string): Promise<{ processus: ChildProcess; navigateur: Browser; page: Page }> {
  rmSync(join(profil, 'DevToolsActivePort'), { force: true });
  const processus = spawn(
    CHROMIUM,
    [...ARGUMENTS_CHROMIUM, ARGUMENT_HOTE_LAN, '--headless=new', `--user-data-dir=${profil}`, '--remote-debugging-port=0', 'about:blank'],
    { detached: true, stdio: 'ignore' },
  );
  let port = '';
  await expect
    .poll(
      () => {
        try {
          port = readFileSync(join(profil, 'DevToolsActivePort'), 'utf8').split('\n')[0];
        } catch {
          port = '';
        }
        return port;
      },
      { timeout: 20_000 },
    )
    .not.toBe('');
  const navigateur = await chromium.connectOverCDP(`http://127.0.0.1:${port}`);
  const contexte = navigateur.contexts()[0];
  return { processus, navigateur, page: contexte.pages()[0] ?? (await contexte.newPage()) };
}

const tuer = (p: ChildProcess) => process.kill(-p.pid!, 'SIGKILL');

test('un navigateur tué juste après « mise en attente » garde le changement et l’envoie à la connexion suivante', async ({
  page,
  hote,
}) => {
  test.setTimeout(60_000 + ESSAIS * 30_000);
  await installerProprietaire(page, hote.url, { structure: 'Saveurs du Fleuve' });
  const port = await demarrerPartage(page);
  const code = await inviter(page, AWA);
  await page.waitForTimeout(3_000);
  const profil = mkdtempSync(join(tmpdir(), 'korval-telephone-'));
  const attendus: string[] = [];
  const delais: number[] = [];
  try {
    // One round more than kills: the last one only checks what the last killed browser kept.
    for (let essai = 0; essai <= ESSAIS; essai++) {
      const { processus, navigateur, page: tel } = await lancerTelephone(profil);
      try {
        if (essai === 0) await rejoindre(tel, port, code, AWA, PERSO);
        else {
          await tel.goto(adresseLan(port));
          // The change of the round before, kept by a browser that was killed, waits for its account.
          await expect(tel.getByTestId('file-en-attente')).toContainText('1 modification de Awa Mbemba attend sur ce téléphone.');
          await connexionDirecte(tel, AWA.identifiant, PERSO.mdp, PERSO.pin);
          await expect
            .poll(async () => (await lireTable(page, 'evenements_devis')).map((f) => String(f.client_nom)).sort())
            .toEqual([...attendus].sort());
        }
        if (essai === ESSAIS) break;
        await tel.getByTestId('acces-module1').click();
        await couper(navigateur.contexts()[0]);
        const nom = `Essai ${essai + 1}`;
        await saisirEvenement(tel, nom);
        await expect(tel.getByText(HORS_LIGNE)).toBeVisible();
        await expect(tel.getByTestId('liste-module1')).toContainText(nom);
        attendus.push(nom);
        const delai = Math.floor(Math.random() * 1_500);
        delais.push(delai);
        await new Promise((ok) => setTimeout(ok, delai));
      } finally {
        tuer(processus);
        await navigateur.close().catch(() => undefined);
      }
    }
    console.log(`navigateur tué ${ESSAIS} fois, ${delais.join(', ')} ms après le message : aucun changement perdu`);
  } finally {
    rmSync(profil, { recursive: true, force: true });
  }
});
