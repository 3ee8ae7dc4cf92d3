// Documents benchmark: the real headless host and Debian's Chromium. N events are written into the page's
// IndexedDB, the list is opened, every record selected, and "Exporter PDF sélection" clicked; the time runs from
// the click to the information line reporting the saved file, while a long-task observer records every stretch
// the page's thread was blocked. Run twice: the first export loads the generator and its fonts, the second
// reuses them. Also reports the gzipped size of the interface JavaScript loaded at start-up. Loopback only.
//   node bench/documents/mesurer.mjs [N]
import { readFileSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import { chromium } from '@playwright/test';
import { enveloppe, semerCompte } from '../../e2e/support/base.mjs';
import { optionsLancement } from '../../e2e/support/chromium.mjs';
import { arreterHote, demarrerHote } from '../../e2e/support/hote.mjs';

const N = Number(process.argv[2] ?? 1000);
const racineDepot = fileURLToPath(new URL('../..', import.meta.url));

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

function evenements(n) {
  const t = Date.now();
  const statuts = ['Confirmé', 'Devis envoyé', 'En préparation', 'Réalisé & Soldé', 'Annulée'];
  return Array.from({ length: n }, (_, i) => ({
    ...enveloppe(`banc-${i}`, new Date(t - i * 1000).toISOString()),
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
const navigateur = await chromium.launch(optionsLancement());
try {
  const page = await navigateur.newPage({ viewport: { width: 1280, height: 900 } });
  await page.goto(hote.url);
  await page.getByText('Chargement de KORVAL Festivo Pro...').waitFor({ state: 'detached' });
  await semerCompte(
    page,
    { id: 'compte-banc', identifiant: 'Banc', nom_affiche: 'Banc', nom_complet: 'Banc', role: 'proprietaire' },
    { evenements_devis: evenements(N) },
  );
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
  await arreterHote(hote);
}
