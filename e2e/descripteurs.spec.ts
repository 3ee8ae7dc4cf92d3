// The host under a desktop's default descriptor limit (soft and hard both 1024, so that it cannot raise it), its
// sharing server held by 33 loopback addresses that open all the connections they may and trickle one byte every
// 2 s: the server stays within what the process may open, and the owner's own save through the bridge is answered.
import { spawn } from 'node:child_process';
import { mkdirSync, mkdtempSync, readdirSync, rmSync } from 'node:fs';
import { connect, type Socket } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { test, expect } from '@playwright/test';
import { adresseAnnoncee, BINAIRE } from './support/hote.mjs';

type Pont = { korvalHote: { invoke(c: string, a: object): Promise<string> } };

const LIMITE = 1024;
const ADRESSES = 33;
const PAR_ADRESSE = 40; // more than the server admits per address

test('33 adresses qui égrènent leurs requêtes ne privent pas l’hôte de descripteurs sous ulimit -n 1024', async ({ page }) => {
  test.setTimeout(90_000);
  const dossier = mkdtempSync(join(tmpdir(), 'korval-descripteurs-'));
  const home = join(dossier, 'home');
  mkdirSync(home, { recursive: true });
  mkdirSync(join(dossier, 'tmp'), { recursive: true });
  const processus = spawn('sh', ['-c', `ulimit -Sn ${LIMITE} && ulimit -Hn ${LIMITE} && exec "$0" --headless --ui-port 0`, BINAIRE], {
    env: {
      PATH: process.env.PATH ?? '/usr/bin:/bin',
      HOME: home,
      XDG_DATA_HOME: join(dossier, 'data'),
      XDG_CACHE_HOME: join(dossier, 'cache'),
      TMPDIR: join(dossier, 'tmp'),
    },
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  const ouverts: Socket[] = [];
  let arret = false;
  try {
    const { url } = await adresseAnnoncee(processus);
    await page.goto(url);
    const snapshot = JSON.stringify({ identifiant_paquet: 'com.korval.festivo', comptes: [], invitations: [], tables: {}, tombstones: [] });
    const etat = JSON.parse(
      await page.evaluate(
        (s) => (window as unknown as Pont).korvalHote.invoke('demarrer_serveur_wifi', { port: 0, snapshotJson: s }),
        snapshot,
      ),
    );
    expect(etat.actif).toBe(true);

    // Each place the server lets go is taken again at once, as an attacker would.
    const egrener = (adresse: string) => {
      if (arret) return;
      const s = connect({ host: '127.0.0.1', port: etat.port, localAddress: adresse });
      ouverts.push(s);
      const minuterie = setInterval(() => s.write('G'), 2_000);
      s.on('error', () => undefined);
      s.on('close', () => {
        clearInterval(minuterie);
        setTimeout(() => egrener(adresse), 500);
      });
    };
    for (let a = 0; a < ADRESSES; a++) for (let i = 0; i < PAR_ADRESSE; i++) egrener(`127.0.0.${a + 2}`);

    // Under pressure for a few seconds, the descriptors the host holds stay below its limit with room to spare.
    let pic = 0;
    for (let i = 0; i < 8; i++) {
      await new Promise((ok) => setTimeout(ok, 500));
      pic = Math.max(pic, readdirSync(`/proc/${processus.pid}/fd`).length);
    }
    console.log(`descripteurs ouverts au plus fort : ${pic} / ${LIMITE}`);
    expect(pic).toBeLessThan(LIMITE - 64);

    const enregistre = await page.evaluate(() =>
      (window as unknown as Pont).korvalHote
        .invoke('enregistrer_fichier_local', {
          dossierApp: 'Essais',
          nomFichier: 'devis.txt',
          contenuBase64: btoa('Devis sous pression'),
          ouvrirApres: false,
        })
        .then(
          (v) => ({ ok: true, v }),
          (e) => ({ ok: false, v: String(e) }),
        ),
    );
    expect(enregistre.ok, enregistre.v).toBe(true);
    const publie = await page.evaluate(
      (s) => (window as unknown as Pont).korvalHote.invoke('maj_snapshot_wifi', { snapshotJson: s }),
      snapshot,
    );
    expect(JSON.parse(publie)).toMatchObject({ ok: true });
  } finally {
    arret = true;
    for (const s of ouverts) s.destroy();
    await new Promise((ok) => {
      if (processus.exitCode !== null) return ok(undefined);
      processus.once('exit', () => ok(undefined));
      processus.kill('SIGTERM');
    });
    rmSync(dossier, { recursive: true, force: true });
  }
});
