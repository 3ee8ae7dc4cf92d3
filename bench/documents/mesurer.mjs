// Documents benchmark: the real headless host and Debian's Chromium. N events are written into the page's
// IndexedDB, the list is opened, every record selected, and "Exporter PDF sélection" clicked; the time runs from
// the click to the information line reporting the saved file, while a long-task observer records every stretch
// the page's thread was blocked. Run twice: the first export loads the generator and its fonts, the second
// reuses them. Also reports the gzipped size of the interface JavaScript loaded at start-up. Loopback only.
//   node bench/documents/mesurer.mjs [N]
import { spawn } from 'node:child_process';
import { mkdtempSync, mkdirSync, readFileSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import { chromium } from '@playwright/test';

const N = Number(process.argv[2] ?? 1000);
const racineDepot = fileURLToPath(new URL('../..', import.meta.url));
const BINAIRE = process.env.KORVAL_BINAIRE ?? join(racineDepot, 'build', 'korval-festivo');
const ARGUMENTS_CHROMIUM = [
  '--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-component-update',
  '--disable-sync', '--no-first-run', '--disable-quic',
];

/** Raw and gzipped size of the interface's JavaScript files that the page fetched, by their names in dist/. */
function tailleJavascript(noms) {
  const dist = join(racineDepot, 'interface', 'dist');
  let brut = 0;
  let gzip = 0;
  for (const nom of noms) {
    const texte = readFileSync(join(dist, nom));
    brut += texte.length;
    gzip += gzipSync(texte, { level: 9 }).length;
  }
  return { fichiers: noms, ko_brut: Math.round(brut / 102.4) / 10, ko_gzip: Math.round(gzip / 102.4) / 10 };
}

const scriptsCharges = (page) =>
  page.evaluate(() =>
    performance
      .getEntriesByType('resource')
      .map((e) => new URL(e.name).pathname.replace(/^\//, ''))
      .filter((n) => n.endsWith('.js')),
  );

async function demarrerHote() {
  const racine = mkdtempSync(join(tmpdir(), 'korval-banc-documents-'));
  const home = join(racine, 'home');
  mkdirSync(home, { recursive: true });
  const processus = spawn(BINAIRE, ['--headless', '--ui-port', '0'], {
    env: { PATH: process.env.PATH, HOME: home, XDG_DATA_HOME: join(racine, 'data'), XDG_CACHE_HOME: join(racine, 'cache') },
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  const url = await new Promise((ok, ko) => {
    let sortie = '';
    processus.stdout.on('data', (d) => {
      sortie += d;
      const m = /Interface: (http:\/\/127\.0\.0\.1:\d+\/)/.exec(sortie);
      if (m) ok(m[1]);
    });
    processus.on('exit', (c) => ko(new Error(`hôte arrêté (${c})`)));
  });
  return { url, processus, racine };
}

function evenements(n) {
  const t = Date.now();
  const statuts = ['Confirmé', 'Devis envoyé', 'En préparation', 'Réalisé & Soldé', 'Annulée'];
  return Array.from({ length: n }, (_, i) => ({
    id: `banc-${i}`,
    op_uuid: `op-${i}`,
    version_enregistrement: 1,
    cree_le: new Date(t - i * 1000).toISOString(),
    modifie_le: new Date(t - i * 1000).toISOString(),
    est_exemple: false,
    est_formation: false,
    numero_evenement: `EVE-2026-${String(i).padStart(4, '0')}`,
    type_evenement: 'Mariage',
    client_nom: `Famille Événement ${i}`,
    telephone_client: '+242 06 000 00 01',
    date_evenement: `${String((i % 28) + 1).padStart(2, '0')}/12/2026`,
    heure_service: '19:30',
    lieu_reception: 'Salle Horizon, Brazzaville',
    quantite: 20 + (i % 300),
    prix_unitaire: 15000,
    montant_total: (20 + (i % 300)) * 15000,
    montant_verse: 100000,
    reste_a_payer: (20 + (i % 300)) * 15000 - 100000,
    statut: statuts[i % statuts.length],
  }));
}

const hote = await demarrerHote();
const navigateur = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ARGUMENTS_CHROMIUM });
try {
  const page = await navigateur.newPage({ viewport: { width: 1280, height: 900 } });
  await page.goto(hote.url);
  await page.getByText('Chargement de KORVAL Festivo Pro...').waitFor({ state: 'detached' });
  await page.evaluate(async (fiches) => {
    const db = await new Promise((ok, ko) => {
      const r = indexedDB.open('korval_com_korval_festivo');
      r.onsuccess = () => ok(r.result);
      r.onerror = () => ko(r.error);
    });
    await new Promise((ok, ko) => {
      const tx = db.transaction(['comptes', 'evenements_devis'], 'readwrite');
      tx.objectStore('comptes').put({
        id: 'compte-banc', identifiant: 'Banc', nom_affiche: 'Banc', nom_complet: 'Banc', role: 'proprietaire',
        sel_hex: '00112233445566778899aabbccddeeff', pin_hash_hex: '0'.repeat(64), actif: true, cree_le: new Date().toISOString(),
      });
      for (const f of fiches) tx.objectStore('evenements_devis').put(f);
      tx.oncomplete = () => ok();
      tx.onerror = () => ko(tx.error);
    });
    db.close();
    sessionStorage.setItem('korval-session-uid', 'compte-banc');
  }, evenements(N));
  await page.reload();
  await page.getByTestId('accueil').waitFor();
  // Everything the first screen needed, fetched before any document was asked for.
  const initial = tailleJavascript(await scriptsCharges(page));
  await page.getByTestId('acces-module1').click();
  await page.getByTestId('liste-module1').waitFor();
  await page.getByRole('checkbox', { name: 'Tout sélectionner' }).check();

  // The same observer over 3 s of an idle page: what the machine's load alone costs the page's thread.
  const repos = await page.evaluate(async () => {
    const longues = [];
    const observateur = new PerformanceObserver((l) => l.getEntries().forEach((e) => longues.push(Math.round(e.duration))));
    observateur.observe({ type: 'longtask' });
    await new Promise((ok) => setTimeout(ok, 3000));
    observateur.disconnect();
    return { taches_longues_ms: longues, plus_longue_ms: Math.max(0, ...longues) };
  });
  const mesures = [];
  for (const essai of ['premier (chargement du générateur)', 'second (générateur chargé)']) {
    const r = await page.evaluate(async () => {
      const longues = [];
      const observateur = new PerformanceObserver((l) => l.getEntries().forEach((e) => longues.push(Math.round(e.duration))));
      observateur.observe({ type: 'longtask' });
      const bouton = [...document.querySelectorAll('button')].find((b) => b.textContent === 'Exporter PDF sélection');
      const ancien = document.querySelector('[data-testid="message-info-module"] span')?.textContent ?? '';
      const t0 = performance.now();
      bouton.click();
      const message = await new Promise((ok) => {
        const voir = () => {
          const t = document.querySelector('[data-testid="message-info-module"] span')?.textContent ?? '';
          if (t !== ancien && t !== '') ok(t);
          else requestAnimationFrame(voir);
        };
        voir();
      });
      const ms = Math.round(performance.now() - t0);
      await new Promise((ok) => setTimeout(ok, 200));
      observateur.disconnect();
      return { ms, message, taches_longues_ms: longues, plus_longue_ms: Math.max(0, ...longues) };
    });
    const chemin = /Fichier enregistré dans : (.*\.pdf)/.exec(r.message)?.[1];
    mesures.push({ essai, ...r, octets_pdf: chemin ? statSync(chemin).size : null });
  }
  console.log(
    JSON.stringify(
      {
        enregistrements: N,
        charge_machine: (await import('node:os')).loadavg().map((x) => Math.round(x * 10) / 10),
        page_au_repos_3_s: repos,
        export_pdf_selection: mesures,
        // The generator runs in its own thread: its worker's address, and the chunks it fetched (not the page).
        travailleurs: page.workers().map((w) => w.url()),
        javascript_initial: initial,
        javascript_apres_exports: await scriptsCharges(page),
      },
      null,
      2,
    ),
  );
} finally {
  await navigateur.close();
  hote.processus.kill('SIGTERM');
  rmSync(hote.racine, { recursive: true, force: true });
}
