// The sharing port across restarts of the real host: taken again when free (the phones saved that address), and when
// another program holds it, the owner is told plainly in the team screen which port was lost and which one answers.
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { createServer, type Server } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { test, expect } from '@playwright/test';
import { demarrerPartage } from './collaborateur-outils';
import { installerProprietaire } from './parcours';
import { arreterHote, demarrerHote } from './support/hote.mjs';
import { portLibre } from './support/ports.mjs';

function tenir(port: number): Promise<Server> {
  return new Promise((ok, ko) => {
    const s = createServer();
    s.once('error', ko);
    s.listen(port, '0.0.0.0', () => ok(s));
  });
}
const lacher = (s: Server) => new Promise((ok) => s.close(ok));

test('le port du partage est repris au redémarrage, et le panneau dit quand un autre programme l’a pris', async ({ browser }) => {
  test.setTimeout(120_000);
  const racine = mkdtempSync(join(tmpdir(), 'korval-port-'));
  for (const d of ['home', 'data', 'cache', 'tmp']) mkdirSync(join(racine, d), { recursive: true });
  // The last run listened on a port of its own, away from the default range the other suites walk.
  const precedent = await portLibre('0.0.0.0');
  const etat = join(racine, 'data', 'KORVAL', 'com.korval.festivo');
  mkdirSync(etat, { recursive: true });
  writeFileSync(join(etat, 'wifi_server.json'), JSON.stringify({ port: precedent }));
  const portInterface = await portLibre('0.0.0.0');
  let hote = await demarrerHote({ racine, port: portInterface });
  const page = await browser.newPage({ viewport: { width: 1366, height: 900 } });
  try {
    await installerProprietaire(page, hote.url);
    expect(await demarrerPartage(page)).toBe(String(precedent));
    await expect(page.getByTestId('alerte-port-wifi')).toHaveCount(0);

    // Taken by another program while the host was down: the server starts elsewhere and says so.
    await arreterHote(hote);
    const occupant = await tenir(precedent);
    try {
      hote = await demarrerHote({ racine, port: portInterface });
      // A new start draws a new bridge token: the page is opened again at the address its access file gives.
      await page.goto(hote.url);
      await expect(page.getByTestId('accueil')).toBeVisible({ timeout: 20_000 });
      const second = await demarrerPartage(page);
      expect(second).not.toBe(String(precedent));
      await expect(page.getByTestId('alerte-port-wifi')).toHaveText(
        `Le port ${precedent} utilisé jusqu'ici est occupé par un autre programme : le partage Wi-Fi écoute maintenant sur le port ${second}. ` +
          "Les collaborateurs doivent rouvrir l'application à la nouvelle adresse (nouveau QR Code ou lien d'invitation).",
      );
    } finally {
      await lacher(occupant);
    }
  } finally {
    await page.close();
    await arreterHote(hote);
    rmSync(racine, { recursive: true, force: true });
  }
});
