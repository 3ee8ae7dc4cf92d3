// Automatic backup benchmark on the real headless host and the real interface in Debian's Chromium: N records
// (default 10,000) spread over the five modules, then "Sauvegarder maintenant" timed while the owner types, with
// what the page's thread lived through meanwhile. Loopback only.
//   node bench/sauvegardes-auto/mesurer.mjs [N] [essais]
import { readdirSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { chromium } from '@playwright/test';
import { optionsLancement } from '../../e2e/support/chromium.mjs';
import { arreterHote, demarrerHote } from '../../e2e/support/hote.mjs';
import { ecrireTables, enveloppe, lireTable } from '../../e2e/support/base.mjs';

const n = Number(process.argv[2] ?? 10000);
const essais = Number(process.argv[3] ?? 3);
const PHRASE = 'Banc Pointe-Noire 2026';
const TABLES = [
  'evenements_devis',
  'menus_production_cuisine',
  'stock_ingredients_materiel',
  'service_salle_livraisons',
  'caisse_encaissements_depenses',
];

/** Installed in the page: how late a 5 ms timer fires, the long tasks, and how long each key press waited. */
function installerSonde() {
  const w = /** @type {any} */ (window);
  let pire = 0;
  let dernier = performance.now();
  const id = setInterval(() => {
    const t = performance.now();
    pire = Math.max(pire, t - dernier - 5);
    dernier = t;
  }, 5);
  /** @type {number[]} */
  const longues = [];
  /** @type {number[]} */
  const frappes = [];
  const obsTaches = new PerformanceObserver((l) => l.getEntries().forEach((e) => longues.push(e.duration)));
  obsTaches.observe({ type: 'longtask' });
  const obsFrappes = new PerformanceObserver((l) =>
    l.getEntries().forEach((e) => {
      const ev = /** @type {PerformanceEventTiming} */ (e);
      if (ev.name === 'keydown' || ev.name === 'input') frappes.push(ev.duration);
    }),
  );
  obsFrappes.observe({ type: 'event', durationThreshold: 16 });
  w.__sonde = () => {
    clearInterval(id);
    obsTaches.disconnect();
    obsFrappes.disconnect();
    return {
      plus_long_blocage_ms: Math.round(pire),
      taches_longues_50ms: longues.length,
      plus_longue_tache_ms: Math.round(Math.max(0, ...longues)),
      frappes_lentes_16ms: frappes.length,
      plus_longue_frappe_ms: Math.round(Math.max(0, ...frappes)),
    };
  };
}

const hote = await demarrerHote();
const navigateur = await chromium.launch(optionsLancement());
try {
  const page = await navigateur.newPage({ viewport: { width: 1280, height: 900 } });
  // Which threads wrote the file: the backup's own worker hands it to the host itself; the page only as a fallback.
  /** @type {string[]} */
  const ecrituresPage = [];
  /** @type {number[]} */
  const travailleurs = [];
  page.on('worker', (w) => {
    if (!w.url().includes('travailleurAuto')) return;
    const debut = Date.now();
    w.on('close', () => travailleurs.push(Date.now() - debut));
  });
  page.on('request', (r) => {
    if (r.url().endsWith('/__hote/invoke') && (r.postData() ?? '').includes('"sauvegarde_auto_ecrire"')) {
      try {
        ecrituresPage.push(r.frame().url());
      } catch {
        // A worker's request has no frame.
      }
    }
  });
  await page.goto(hote.url);
  await page.getByTestId('champ-pin').fill('123456');
  await page.getByTestId('bouton-creer-proprietaire').click();
  await page.getByTestId('accueil').waitFor({ timeout: 30_000 });
  // The samples give each module realistic records; copies of them make up the N records.
  await page.getByTestId('charger-exemples-accueil').click();
  await page.getByTestId('total-enregistrements').filter({ hasText: '15' }).waitFor();
  const maintenant = new Date().toISOString();
  /** @type {Record<string, object[]>} */
  const tables = {};
  for (const table of TABLES) {
    const modeles = await lireTable(page, table);
    tables[table] = Array.from({ length: Math.ceil(n / TABLES.length) }, (_, i) => ({
      ...modeles[i % modeles.length],
      ...enveloppe(`banc-${table}-${i}`, maintenant),
    }));
  }
  await ecrireTables(page, tables);

  await page.getByTestId('bouton-parametres').click();
  await page.getByTestId('input-phrase-auto').fill(PHRASE);
  await page.getByTestId('input-confirmation-auto').fill(PHRASE);
  const t0a = Date.now();
  await page.getByTestId('btn-activer-auto').click();
  const message = page.getByTestId('message-parametres');
  await message.filter({ hasText: 'Sauvegarde automatique écrite dans' }).waitFor({ timeout: 600_000 });
  const activation = Date.now() - t0a;

  // The same typing with no backup running: what the machine's load alone makes the probe see.
  await page.getByRole('button', { name: 'Fermer' }).first().click();
  const champ = page.getByTestId('input-dossier-secondaire');
  await champ.click();
  await page.evaluate(installerSonde);
  for (let i = 0; i < 50; i++) {
    await page.keyboard.type('e', { delay: 0 });
    await page.waitForTimeout(100);
  }
  await champ.fill('');
  const repos = await page.evaluate(() => /** @type {any} */ (window).__sonde());

  const dossier = join(hote.home, 'Documents', 'KORVAL Festivo Pro', 'Sauvegardes');
  const runs = [];
  for (let i = 0; i < essais; i++) {
    if (i > 0) await page.getByRole('button', { name: 'Fermer' }).first().click();
    await page.evaluate(installerSonde);
    const t0 = Date.now();
    await page.getByTestId('btn-sauvegarder-maintenant').click();
    // The owner keeps typing meanwhile.
    await champ.click();
    let fini = false;
    const attente = message
      .filter({ hasText: 'Sauvegarde automatique écrite dans' })
      .waitFor({ timeout: 600_000 })
      .then(() => (fini = true));
    let touches = 0;
    while (!fini) {
      await page.keyboard.type('e', { delay: 0 });
      touches++;
      await page.waitForTimeout(100);
    }
    await attente;
    const ms = Date.now() - t0;
    await champ.fill('');
    const sonde = await page.evaluate(() => /** @type {any} */ (window).__sonde());
    const fichiers = readdirSync(dossier).filter((f) => f.endsWith('-auto.korval.json'));
    const octets = Math.max(...fichiers.map((f) => statSync(join(dossier, f)).size));
    runs.push({
      ecritures_par_la_page: ecrituresPage.splice(0).length,
      vies_travailleur_ms: travailleurs.splice(0),
      sauvegarde_ms: ms,
      touches_tapees: touches,
      ...sonde,
      fichier_octets: octets,
      fichier_mio: Number((octets / 1024 / 1024).toFixed(1)),
    });
  }
  console.log(
    JSON.stringify(
      { n, activation_avec_derivation_et_premiere_sauvegarde_ms: activation, frappe_sans_sauvegarde: repos, essais: runs },
      null,
      2,
    ),
  );
} finally {
  await navigateur.close();
  await arreterHote(hote);
}
