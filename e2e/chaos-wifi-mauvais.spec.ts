// Staff browsers on a bad Wi-Fi rather than a cut one: their Chromium runs in a network namespace of the test's own,
// joined to the owner's host by tests/wifi-mauvais/liaison.py, which loses, delays (with jitter), reorders and
// duplicates IP packets and drops the link now and then. (Not `tc netem`: the kernels we run on are built without
// sch_netem; TUN devices and a small forwarder of our own do the same in user space.) The owner's host is killed
// once mid-run and started again. Last, the link goes down altogether while each page saves one more event, and
// comes back clean: every save ends, every queue drains by the pages' own periodic step, and the owner's records are
// exactly what the staff pages showed as saved and not deleted, each once and carrying the operation id the staff
// page sent for it. The times from the host's restart and from the link's recovery to drained queues are printed
// and attached to the report.
// Knobs (the benchmark in bench/wifi-mauvais/ raises them): KORVAL_WIFI_OPS changes per browser (default 3),
// KORVAL_WIFI_NAVIGATEURS (default 2), KORVAL_WIFI_GRAINE, KORVAL_WIFI_LIAISON (the forwarder's own options).
// Runs as root (namespaces and TUN devices); fails, never skips, where it cannot.
import { spawn, type ChildProcessWithoutNullStreams } from 'node:child_process';
import { chmodSync, mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { createInterface } from 'node:readline';
import { fileURLToPath } from 'node:url';
import { chromium, expect, test, type Browser, type Page } from '@playwright/test';
import { connecterDirect, demarrerPartage, fileStockee, inviter, rejoindre, saisirEvenement } from './collaborateur-outils';
import { installerProprietaire } from './parcours';
import { lireTable } from './support/base.mjs';
import { ARGUMENTS_CHROMIUM, CHROMIUM, HOTE_LAN } from './support/chromium.mjs';
import { demarrerHote } from './support/hote.mjs';
import { portLibre } from './support/ports.mjs';

const OPS = Number(process.env.KORVAL_WIFI_OPS) || 3;
const NAVIGATEURS = Number(process.env.KORVAL_WIFI_NAVIGATEURS) || 2;
const LIAISON = fileURLToPath(new URL('../tests/wifi-mauvais/liaison.py', import.meta.url));
// A save may wait out a cut and TCP's growing retransmission delays before it is answered or queued.
const ATTENTE_MS = 120_000;

function generateur(graine: number): () => number {
  let x = graine >>> 0 || 1;
  return () => {
    x ^= x << 13;
    x ^= x >>> 17;
    x ^= x << 5;
    return (x >>> 0) / 2 ** 32;
  };
}

interface Liaison {
  espaceReseau: string;
  commander(c: 'propre' | 'mauvais' | 'coupee' | 'bilan'): Promise<Record<string, unknown>>;
  arreter(): Promise<Record<string, unknown>>;
}

/** Starts the forwarder; its namespace is the staff's network. */
async function demarrerLiaison(adresseHote: string, adressePersonnel: string, graine: number): Promise<Liaison> {
  const options = (process.env.KORVAL_WIFI_LIAISON ?? '').split(/\s+/).filter(Boolean);
  const args = [LIAISON, '--adresse-hote', adresseHote, '--adresse-personnel', adressePersonnel, '--graine', String(graine), ...options];
  const processus: ChildProcessWithoutNullStreams = spawn('python3', args, { stdio: ['pipe', 'pipe', 'pipe'] });
  let erreurs = '';
  processus.stderr.on('data', (d) => (erreurs += d.toString()));
  const lignes = createInterface({ input: processus.stdout })[Symbol.asyncIterator]();
  const suivante = async () => {
    const { value, done } = await lignes.next();
    if (done) throw new Error(`La liaison s'est arrêtée : ${erreurs}`);
    return String(value);
  };
  const prete = /^prete (\d+)/.exec(await suivante());
  if (!prete) throw new Error(`La liaison ne s'est pas annoncée : ${erreurs}`);
  return {
    espaceReseau: `/proc/${prete[1]}/ns/net`,
    async commander(c) {
      processus.stdin.write(`${c}\n`);
      return JSON.parse(await suivante());
    },
    async arreter() {
      processus.stdin.end();
      return JSON.parse(await suivante());
    },
  };
}

/** Debian's Chromium, started inside the staff namespace; the server's LAN name points across the bad link. */
async function navigateurPersonnel(dossier: string, espaceReseau: string, adresseHote: string): Promise<Browser> {
  const enveloppe = join(dossier, 'chromium-personnel.sh');
  writeFileSync(enveloppe, `#!/bin/sh\nexec nsenter --net=${espaceReseau} ${CHROMIUM} "$@"\n`);
  chmodSync(enveloppe, 0o755);
  return chromium.launch({
    executablePath: enveloppe,
    args: [...ARGUMENTS_CHROMIUM, `--host-resolver-rules=MAP ${HOTE_LAN} ${adresseHote}`],
  });
}

const lignes = (page: Page) => page.getByTestId('liste-module1').locator('tbody tr[data-id]');

/** What one staff page sent, by operation id: the event's name for a save, the record's id for a deletion. */
interface Envoi {
  op: string;
  type: string;
  id: string;
  client?: string;
}

async function filesVides(pages: Page[]): Promise<boolean> {
  for (const p of pages) if ((await fileStockee(p)).length > 0) return false;
  return true;
}

function suivreEnvois(page: Page, envois: Envoi[]): void {
  page.on('request', (r) => {
    if (r.method() !== 'POST' || !r.url().endsWith('/api/wifi/mutate')) return;
    const m = r.postDataJSON() as { op_uuid: string; type: string; id?: string; record?: { id: string; client_nom?: string } };
    envois.push({ op: m.op_uuid, type: m.type, id: String(m.record?.id ?? m.id), client: m.record?.client_nom });
  });
}

/** One staff page's work: two new events, then the deletion of one it saved, and again; each change's duration. */
async function travailler(
  page: Page,
  nom: string,
  alea: () => number,
  attendus: Set<string>,
  supprimes: Set<string>,
  durees: number[],
): Promise<void> {
  const vivants: string[] = [];
  for (let i = 0; i < OPS; i++) {
    const debut = Date.now();
    if (i % 3 === 2) {
      const [cible] = vivants.splice(Math.floor(alea() * vivants.length), 1);
      await lignes(page).filter({ hasText: cible }).getByRole('button', { name: 'Ouvrir' }).click();
      await page.getByTestId('supprimer-fiche-module1').click();
      await page.getByTestId('confirmer-suppression').click();
      await expect(lignes(page).filter({ hasText: cible })).toHaveCount(0, { timeout: ATTENTE_MS });
      attendus.delete(cible);
      supprimes.add(cible);
    } else {
      const client = `${nom} ${String(i).padStart(3, '0')}`;
      await saisirEvenement(page, client);
      await expect(lignes(page).filter({ hasText: client })).toHaveCount(1, { timeout: ATTENTE_MS });
      vivants.push(client);
      attendus.add(client);
    }
    durees.push(Date.now() - debut);
    // One line per change, so a long run shows where it stalls while it runs.
    console.log(`${nom} · changement ${i + 1}/${OPS} · ${i % 3 === 2 ? 'suppression' : 'enregistrement'} · ${Date.now() - debut} ms`);
  }
}

test('Wi-Fi mauvais (pertes, retards, désordre, doublons, décrochages) et hôte relancé : rien de perdu, rien en double', async ({
  browser,
}) => {
  test.setTimeout(300_000 + OPS * NAVIGATEURS * 30_000);
  const graine = Number(process.env.KORVAL_WIFI_GRAINE) || Date.now() % 1_000_000;
  console.log(`graine du Wi-Fi mauvais : ${graine}`);
  const alea = generateur(graine);
  const racine = mkdtempSync(join(tmpdir(), 'korval-wifi-mauvais-'));
  for (const d of ['home', 'data', 'cache', 'tmp']) mkdirSync(join(racine, d), { recursive: true });
  // Its own small network per run, so a benchmark and a test run side by side keep apart.
  const reseau = `10.${200 + (process.pid % 50)}.${(graine % 250) + 1}`;
  const [adresseHote, adressePersonnel] = [`${reseau}.1`, `${reseau}.2`];
  const portInterface = await portLibre();
  let hote = await demarrerHote({ racine, port: portInterface });
  const liaison = await demarrerLiaison(adresseHote, adressePersonnel, graine);
  let personnel: Browser | undefined;
  const pages: Page[] = [];
  try {
    await liaison.commander('propre');
    const page = await browser.newPage({ viewport: { width: 1366, height: 900 } });
    await installerProprietaire(page, hote.url);
    const port = await demarrerPartage(page);
    const awa = { nom: 'Awa Mbemba', identifiant: 'awa', mdp: 'initial1', pin: '112233', role: 'gestionnaire' };
    const code = await inviter(page, awa);

    personnel = await navigateurPersonnel(racine, liaison.espaceReseau, adresseHote);
    const envois: Envoi[] = [];
    for (let i = 0; i < NAVIGATEURS; i++) {
      const contexte = await personnel.newContext({ viewport: { width: 1280, height: 900 } });
      // Outside the test's own browser, so its settings do not reach here: a step stuck on a staff page must fail
      // with that page's screenshot, not wait for the whole run's limit.
      contexte.setDefaultTimeout(ATTENTE_MS);
      const p = await contexte.newPage();
      p.on('pageerror', (e) => console.log(`page du personnel ${i} : ${String(e)} ${e.stack ?? ''}`));
      p.on('console', (m) => m.type() === 'error' && console.log(`console du personnel ${i} : ${m.text()}`));
      suivreEnvois(p, envois);
      if (i === 0) await rejoindre(p, port, code, awa, { mdp: 'personnel9', pin: '654321' });
      else await connecterDirect(p, port, 'awa', 'personnel9', '654321');
      await p.getByTestId('acces-module1').click();
      pages.push(p);
    }

    // The pages are loaded; from now on every packet between them and the server crosses the bad Wi-Fi.
    await liaison.commander('mauvais');
    const attendus = new Set<string>();
    const supprimes = new Set<string>();
    const durees: number[] = [];
    const travaux = Promise.all(
      pages.map((p, i) => travailler(p, `Wifi ${'ABCDEFGHIJ'[i]}`, generateur(graine + i + 1), attendus, supprimes, durees)),
    );

    // How many changes wait in the pages' queues, and when they were first all empty after the host's restart.
    let enFileMax = 0;
    let relance = Infinity;
    let rempliesApresRelance = false;
    let videesApresRelance: number | undefined;
    const echantillons = setInterval(() => {
      void Promise.all(pages.map((p) => fileStockee(p).then((f) => f.length))).then(
        (n) => {
          const total = n.reduce((a, b) => a + b, 0);
          enFileMax = Math.max(enFileMax, total);
          if (Date.now() < relance) return;
          if (total > 0) rempliesApresRelance = true;
          else if (rempliesApresRelance && videesApresRelance === undefined) videesApresRelance = Date.now();
        },
        () => undefined,
      );
    }, 500);

    // Once, mid-run: the owner's host dies without warning and comes back on the same folders and ports.
    await new Promise((r) => setTimeout(r, 3_000 + alea() * 8_000));
    hote.processus.kill('SIGKILL');
    await new Promise((r) => hote.processus.once('exit', r));
    await new Promise((r) => setTimeout(r, 2_000));
    hote = await demarrerHote({ racine, port: portInterface });
    await page.goto(hote.url);
    await expect(page.getByTestId('accueil')).toBeVisible({ timeout: 20_000 });
    expect(await demarrerPartage(page), 'le serveur est revenu sur un autre port').toBe(port);

    relance = Date.now();

    await travaux;
    // The link goes down while each page saves once more; those saves wait on the air or go to the queue.
    await liaison.commander('coupee');
    const derniers = pages.map(async (p, i) => {
      const client = `Wifi ${'ABCDEFGHIJ'[i]} dernier`;
      await saisirEvenement(p, client);
      await expect(lignes(p).filter({ hasText: client })).toHaveCount(1, { timeout: ATTENTE_MS });
      attendus.add(client);
    });
    await new Promise((r) => setTimeout(r, 8_000));
    const pendant = await liaison.commander('propre');
    const reprise = Date.now();
    await Promise.all(derniers);
    const enregistres = Date.now() - reprise;
    // No button pressed: the pages' own periodic step must empty their queues.
    await expect.poll(() => filesVides(pages), { timeout: 120_000, intervals: [500] }).toBe(true);
    const vides = Date.now() - reprise;
    const chezProprietaire = async () => (await lireTable(page, 'evenements_devis')).map((f) => String(f.client_nom)).sort();
    await expect.poll(chezProprietaire, { timeout: 60_000, intervals: [500] }).toEqual([...attendus].sort());
    const toutRecu = Date.now() - reprise;
    clearInterval(echantillons);
    const s = (ms: number) => `${(ms / 1000).toFixed(1)} s`;
    const bilan =
      `hôte relancé → files vides (Wi-Fi mauvais) : ${videesApresRelance === undefined ? (rempliesApresRelance ? 'jamais' : 'rien en file') : s(videesApresRelance - relance)} ; ` +
      `reprise du Wi-Fi → dernières fiches enregistrées : ${s(enregistres)}, files vides : ${s(vides)}, tout chez le propriétaire : ${s(toutRecu)} ; ` +
      `changements en file au plus : ${enFileMax} ; changement le plus long sur le Wi-Fi mauvais : ${s(Math.max(...durees))} (médiane ${s(durees.sort((a, b) => a - b)[durees.length >> 1])}) ; ${attendus.size} fiches gardées, ${supprimes.size} supprimées ; liaison : ${JSON.stringify(pendant.bilan)}`;
    console.log(bilan);
    test.info().annotations.push({ type: 'wifi-mauvais', description: bilan });

    // By operation ids: each record the owner holds carries the one operation its staff page sent for it (replays
    // reuse it), and every deletion the staff saw done left no record behind.
    const opsParClient = new Map<string, Set<string>>();
    for (const e of envois.filter((e) => e.type === 'upsert' && e.client)) {
      opsParClient.set(e.client!, (opsParClient.get(e.client!) ?? new Set()).add(e.op));
    }
    const fiches = await lireTable(page, 'evenements_devis');
    for (const f of fiches) {
      const ops = opsParClient.get(String(f.client_nom));
      expect(ops?.size, `opérations envoyées pour ${String(f.client_nom)}`).toBe(1);
      expect(f.op_uuid, `opération appliquée pour ${String(f.client_nom)}`).toBe([...ops!][0]);
    }
    const idsSupprimes = new Set(envois.filter((e) => e.type === 'delete').map((e) => e.id));
    expect(fiches.filter((f) => idsSupprimes.has(String(f.id)))).toEqual([]);
  } catch (e) {
    // What each staff page showed when it went wrong: the report's own screenshot is the owner's page.
    for (const [i, p] of pages.entries()) await p.screenshot({ path: test.info().outputPath(`personnel-${i}.png`) }).catch(() => undefined);
    throw e;
  } finally {
    await personnel?.close();
    await liaison.arreter().catch(() => undefined);
    hote.processus.kill('SIGTERM');
    rmSync(racine, { recursive: true, force: true });
  }
});
