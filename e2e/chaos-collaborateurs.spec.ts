// Three staff browsers save and delete at random while their Wi-Fi drops at random and the owner's host is killed
// (SIGKILL) once and started again on the same data folders. Once every queue has drained, the owner's records are
// exactly what the staff saved and did not delete, each once, and the audit journal's chain still verifies.
// KORVAL_CHAOS_OPS sets the changes per browser (default 200: about three and a half minutes on two quiet cores).
// It runs after every other suite, alone (the "chaos" project); on its own: --project chaos --no-deps.
import { createHash } from 'node:crypto';
import { mkdtempSync, mkdirSync, rmSync } from 'node:fs';
import { createServer, type Server } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { BrowserContext, Page } from '@playwright/test';
import { test as base, expect } from '@playwright/test';
import {
  connecterDirect,
  couper,
  demarrerPartage,
  fileStockee,
  inviter,
  LANCEMENT_LAN,
  rejoindre,
  saisirEvenement,
} from './collaborateur-outils';
import { installerProprietaire } from './parcours';
import { lireTable } from './support/base.mjs';
import { demarrerHote } from './support/hote.mjs';
import { portLibre } from './support/ports.mjs';

const OPS = Number(process.env.KORVAL_CHAOS_OPS) || 200;
const test = base;
test.use({ launchOptions: LANCEMENT_LAN });

/**
 * Holds the sharing ports below `port` that are free now, so the restarted server, which takes the first free one
 * from 47820, comes back on the same port while other suites' servers come and go: staff pages (and their queues)
 * belong to that origin. Returns the release.
 */
async function tenirPortsInferieurs(port: number): Promise<() => Promise<void>> {
  const tenus: Server[] = [];
  for (let p = 47820; p < port; p++) {
    const s = createServer();
    const pris = await new Promise<boolean>((ok) => {
      s.once('error', () => ok(false));
      s.listen(p, '0.0.0.0', () => ok(true));
    });
    if (pris) tenus.push(s);
  }
  return async () => {
    await Promise.all(tenus.map((s) => new Promise((ok) => s.close(ok))));
  };
}

/** Small seeded generator: a failing run can be replayed with the seed it printed. */
function generateur(graine: number): () => number {
  let x = graine >>> 0 || 1;
  return () => {
    x ^= x << 13;
    x ^= x >>> 17;
    x ^= x << 5;
    return (x >>> 0) / 2 ** 32;
  };
}

const lignes = (page: Page) => page.getByTestId('liste-module1').locator('tbody tr[data-id]');

async function supprimer(page: Page, nom: string): Promise<void> {
  await lignes(page).filter({ hasText: nom }).getByRole('button', { name: 'Ouvrir' }).click();
  await page.getByTestId('supprimer-fiche-module1').click();
  await page.getByTestId('confirmer-suppression').click();
  await expect(lignes(page).filter({ hasText: nom })).toHaveCount(0);
}

/** One browser's random work: mostly new events, sometimes the deletion of one of its own. */
async function travailler(page: Page, nom: string, alea: () => number, attendus: Set<string>): Promise<void> {
  const vivants: string[] = [];
  for (let i = 0; i < OPS; i++) {
    if (vivants.length > 0 && alea() < 0.3) {
      const [cible] = vivants.splice(Math.floor(alea() * vivants.length), 1);
      await supprimer(page, cible);
      attendus.delete(cible);
    } else {
      const client = `${nom} ${String(i).padStart(3, '0')}`;
      await saisirEvenement(page, client);
      await expect(lignes(page).filter({ hasText: client })).toHaveCount(1);
      vivants.push(client);
      attendus.add(client);
    }
  }
}

/** Cuts the browser's Wi-Fi for 1–4 s every 2–6 s until told to stop. */
async function coupures(contexte: BrowserContext, alea: () => number, fini: () => boolean): Promise<void> {
  const pause = (ms: number) => new Promise((r) => setTimeout(r, ms));
  while (!fini()) {
    await pause(2_000 + alea() * 4_000);
    if (fini()) break;
    const retablir = await couper(contexte);
    await pause(1_000 + alea() * 3_000);
    await retablir();
  }
}

/** Every entry's hash_precedent is the previous entry's hash_courant, and hash_courant is its own SHA-256. */
function chaineIntacte(entrees: Record<string, unknown>[]): boolean {
  const triees = [...entrees].sort((a, b) => (String(a.horodatage) < String(b.horodatage) ? -1 : 1));
  let attendu = '0'.repeat(64);
  for (const e of triees) {
    if (e.hash_precedent !== attendu) return false;
    const texte = [e.hash_precedent, e.horodatage, e.utilisateur, e.action, e.cible, e.details].map((v) => String(v ?? '')).join('|');
    if (createHash('sha256').update(texte, 'utf8').digest('hex') !== e.hash_courant) return false;
    attendu = String(e.hash_courant);
  }
  return true;
}

test('trois navigateurs, coupures au hasard et hôte tué puis relancé : rien de perdu, rien en double', async ({ browser }) => {
  test.setTimeout(600_000);
  const graine = Number(process.env.KORVAL_CHAOS_GRAINE) || Date.now() % 1_000_000;
  console.log(`graine du chaos : ${graine}`);
  const alea = generateur(graine);
  const racine = mkdtempSync(join(tmpdir(), 'korval-chaos-'));
  for (const d of ['home', 'data', 'cache', 'tmp']) mkdirSync(join(racine, d), { recursive: true });
  const portInterface = await portLibre();
  // Fixed folders and interface port: the restarted host finds the same data at the same origin.
  let hote = await demarrerHote({ racine, port: portInterface });
  const contextes: BrowserContext[] = [];
  let liberer = async () => undefined as void;
  try {
    const page = await browser.newPage({ viewport: { width: 1366, height: 900 } });
    await installerProprietaire(page, hote.url);
    const port = await demarrerPartage(page);
    const awa = { nom: 'Awa Mbemba', identifiant: 'awa', mdp: 'initial1', pin: '112233', role: 'gestionnaire' };
    const code = await inviter(page, awa);

    const pages: Page[] = [];
    for (let i = 0; i < 3; i++) {
      const c = await browser.newContext({ viewport: { width: 1280, height: 900 } });
      contextes.push(c);
      const p = await c.newPage();
      if (i === 0) await rejoindre(p, port, code, awa, { mdp: 'personnel9', pin: '654321' });
      else await connecterDirect(p, port, 'awa', 'personnel9', '654321');
      await p.getByTestId('acces-module1').click();
      pages.push(p);
    }

    const attendus = new Set<string>();
    let fini = false;
    const travaux = pages.map((p, i) => travailler(p, `Chaos ${'ABC'[i]}`, generateur(graine + i + 1), attendus));
    const reseaux = contextes.map((c, i) => coupures(c, generateur(graine + 10 + i), () => fini));

    // Once, mid-run: the owner's host dies without warning and comes back on the same folders and port.
    await new Promise((r) => setTimeout(r, 8_000 + alea() * 12_000));
    liberer = await tenirPortsInferieurs(Number(port));
    hote.processus.kill('SIGKILL');
    await new Promise((r) => hote.processus.once('exit', r));
    await new Promise((r) => setTimeout(r, 2_000));
    hote = await demarrerHote({ racine, port: portInterface });
    // A new start draws a new bridge token: the owner's page is opened again at the address its access file gives.
    await page.goto(hote.url);
    await expect(page.getByTestId('accueil')).toBeVisible({ timeout: 20_000 });
    const portRevenu = await demarrerPartage(page);
    await liberer();
    expect(portRevenu, 'le serveur est revenu sur un autre port').toBe(port);

    await Promise.all(travaux);
    fini = true;
    await Promise.all(reseaux);

    // Every queue drains once the Wi-Fi stays up.
    for (const p of pages) {
      await expect
        .poll(
          async () => {
            await p.getByTestId('btn-sync-wifi-maintenant').click();
            return (await fileStockee(p)).length;
          },
          { timeout: 30_000, intervals: [1_000] },
        )
        .toBe(0);
    }
    const noms = async () => (await lireTable(page, 'evenements_devis')).map((f) => String(f.client_nom)).sort();
    await expect.poll(noms, { timeout: 30_000, intervals: [500] }).toEqual([...attendus].sort());
    expect(chaineIntacte(await lireTable(page, 'journal'))).toBe(true);
  } finally {
    await liberer();
    for (const c of contextes) await c.close();
    hote.processus.kill('SIGTERM');
    rmSync(racine, { recursive: true, force: true });
  }
});
