// Automatic backup benchmark on the real headless host and the real interface in Debian's Chromium: N records
// (default 10,000) spread over the five modules, then "Sauvegarder maintenant" timed while the owner types, with
// what the page's thread lived through meanwhile. Loopback only.
//   node bench/sauvegardes-auto/mesurer.mjs [N] [essais] [profil]
// With "profil", each backup is traced (Chromium's own trace) and each long task of the page's thread is told with
// the thread's own CPU time (a task much longer than its CPU time waited for a core) and the work it ran, with the
// task that used the most CPU and the thread's whole CPU time over the backup.
import { readdirSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { chromium } from '@playwright/test';
import { optionsLancement } from '../../e2e/support/chromium.mjs';
import { arreterHote, demarrerHote } from '../../e2e/support/hote.mjs';
import { ecrireTables, enveloppe, lireTable } from '../../e2e/support/base.mjs';

const n = Number(process.argv[2] ?? 10000);
const essais = Number(process.argv[3] ?? 3);
const profil = process.argv[4] === 'profil';
const CATEGORIES_TRACE = ['toplevel', 'devtools.timeline', 'disabled-by-default-devtools.timeline', 'v8', 'blink'];

/** What ran inside one task: its longest events by name, with the script or event they name. */
function contenu(evenements, tache) {
  const fin = tache.ts + tache.dur;
  /** @type {Map<string, number>} */
  const parNom = new Map();
  for (const e of evenements) {
    if (e === tache || e.ph !== 'X' || e.ts < tache.ts || e.ts >= fin || e.name === 'RunTask' || e.name === 'ThreadControllerImpl::RunTask')
      continue;
    const d = e.args?.data ?? {};
    const detail = d.url ? `${String(d.url).split('/').pop()}:${d.functionName ?? ''}` : (d.type ?? d.stackTrace?.[0]?.functionName ?? '');
    const cle = detail ? `${e.name} ${detail}` : e.name;
    parNom.set(cle, Math.max(parNom.get(cle) ?? 0, e.dur ?? 0));
  }
  return [...parNom.entries()]
    .sort((a, b) => b[1] - a[1])
    .slice(0, 6)
    .map(([nom, us]) => `${nom} ${Math.round(us / 1000)} ms`);
}

/**
 * The page's thread in a Chromium trace: each task of 50 ms or more with its wall and CPU time and what it ran, the
 * task that used the most CPU whatever its length, and the thread's CPU time in all.
 */
function filDeLaPage(trace) {
  const evenements = JSON.parse(trace.toString('utf8')).traceEvents ?? [];
  const fils = new Map(evenements.filter((e) => e.ph === 'M' && e.name === 'thread_name').map((e) => [`${e.pid}:${e.tid}`, e.args.name]));
  // The one page of this browser: the renderer main thread that ran the most.
  /** @type {Map<string, number>} */
  const compte = new Map();
  for (const e of evenements) if (e.ph === 'X') compte.set(`${e.pid}:${e.tid}`, (compte.get(`${e.pid}:${e.tid}`) ?? 0) + 1);
  const principal = [...fils.entries()]
    .filter(([, n]) => n === 'CrRendererMain')
    .sort((a, b) => (compte.get(b[0]) ?? 0) - (compte.get(a[0]) ?? 0))[0]?.[0];
  if (!principal) return { taches_longues_tracees: [], tache_la_plus_couteuse: null };
  const duFil = evenements.filter((e) => `${e.pid}:${e.tid}` === principal);
  // The scheduler's task and Blink's RunTask nest: only the outermost counts.
  const taches = [];
  let finPrecedente = -1;
  for (const t of duFil
    .filter((e) => e.ph === 'X' && (e.name === 'RunTask' || e.name === 'ThreadControllerImpl::RunTask'))
    .sort((a, b) => a.ts - b.ts || b.dur - a.dur)) {
    if (t.ts < finPrecedente) continue;
    taches.push(t);
    finPrecedente = t.ts + t.dur;
  }
  const decrire = (t) => ({ mur_ms: Math.round(t.dur / 1000), cpu_ms: Math.round((t.tdur ?? 0) / 1000), contenu: contenu(duFil, t) });
  const couteuse = taches.reduce((m, t) => ((t.tdur ?? 0) > (m?.tdur ?? -1) ? t : m), null);
  return {
    taches_longues_tracees: taches.filter((t) => t.dur >= 50_000).map(decrire),
    tache_la_plus_couteuse: couteuse && decrire(couteuse),
    cpu_fil_page_ms: Math.round(taches.reduce((s, t) => s + (t.tdur ?? 0), 0) / 1000),
  };
}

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
  // Playwright reports the worker's requests as the page's: the body tells them apart. The page's bridge sends a
  // text of megabytes after its first line (`"texte":"contenuBase64"`), the worker's call carries it inside its JSON.
  page.on('request', (r) => {
    if (!r.url().endsWith('/__hote/invoke')) return;
    const debut = (r.postData() ?? '').slice(0, 4096);
    if (debut.includes('"sauvegarde_auto_ecrire"') && debut.includes('"texte":"contenuBase64"')) ecrituresPage.push(r.url());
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
  if (profil) await navigateur.startTracing(page, { categories: CATEGORIES_TRACE });
  for (let i = 0; i < 50; i++) {
    await page.keyboard.type('e', { delay: 0 });
    await page.waitForTimeout(100);
  }
  await champ.fill('');
  const repos = {
    ...(await page.evaluate(() => /** @type {any} */ (window).__sonde())),
    ...(profil ? filDeLaPage(await navigateur.stopTracing()) : {}),
  };

  const dossier = join(hote.home, 'Documents', 'KORVAL Festivo Pro', 'Sauvegardes');
  const runs = [];
  for (let i = 0; i < essais; i++) {
    if (i > 0) await page.getByRole('button', { name: 'Fermer' }).first().click();
    await page.evaluate(installerSonde);
    if (profil) await navigateur.startTracing(page, { categories: CATEGORIES_TRACE });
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
    const taches = profil ? filDeLaPage(await navigateur.stopTracing()) : {};
    const fichiers = readdirSync(dossier).filter((f) => f.endsWith('-auto.korval.json'));
    const octets = Math.max(...fichiers.map((f) => statSync(join(dossier, f)).size));
    runs.push({
      ecritures_par_la_page: ecrituresPage.splice(0).length,
      vies_travailleur_ms: travailleurs.splice(0),
      sauvegarde_ms: ms,
      touches_tapees: touches,
      ...sonde,
      ...taches,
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
