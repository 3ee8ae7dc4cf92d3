// Exchange cycle benchmark: the real host (headless) and the real interface in Debian's Chromium, with N module
// records (default 5,000, spread over the five tables). Sharing is started from the team screen, then the
// principal's own 2-second cycles are timed (the interface marks each one with performance.measure), first with
// nothing to apply, then with one collaborator upsert accepted by the server before each cycle. Long tasks (> 50 ms
// of the page's main thread) are recorded by a PerformanceObserver and attributed to the cycles they overlap.
// Loopback only.
//   node bench/echange/mesurer.mjs [N] [cycles]
import { pbkdf2Sync, randomBytes, randomUUID } from 'node:crypto';
import { chromium } from '@playwright/test';
import { semerCompte } from '../../e2e/support/base.mjs';
import { optionsLancement } from '../../e2e/support/chromium.mjs';
import { arreterHote, demarrerHote } from '../../e2e/support/hote.mjs';

const N = Number(process.argv[2] ?? 5000);
const CYCLES = Number(process.argv[3] ?? 15);
const PATRON = { id: 'banc', identifiant: 'patron', nom_affiche: 'patron', nom_complet: 'Patron', role: 'proprietaire' };
const TABLES = [
  'evenements_devis',
  'menus_production_cuisine',
  'stock_ingredients_materiel',
  'service_salle_livraisons',
  'caisse_encaissements_depenses',
];

/** A record of about the size the record form writes (≈ 700 bytes of JSON). */
function fiche(table, i) {
  const t = '2026-11-02T09:15:00.000Z';
  return {
    id: randomUUID(),
    op_uuid: randomUUID(),
    version_enregistrement: 1,
    cree_le: t,
    modifie_le: t,
    est_exemple: false,
    est_formation: false,
    numero_evenement: `EVE-2026-${String(i).padStart(4, '0')}`,
    reference: `${table.slice(0, 3).toUpperCase()}-${i}`,
    client_nom: `Famille Mabiala ${i}`,
    telephone: '+242 06 555 12 34',
    type_evenement: 'Mariage',
    date_evenement: '14/02/2027',
    lieu: 'Salle des fêtes de Poto-Poto, Brazzaville',
    nombre_invites: 150 + (i % 50),
    designation: 'Buffet chaud et froid avec desserts, boissons et service en salle',
    quantite: 12 + (i % 7),
    montant_total: 2_450_000 + i,
    acompte_verse: 800_000,
    reste_a_payer: 1_650_000 + i,
    statut: 'Confirmé',
    observations: 'Prévoir un menu végétarien pour 12 invités et une pièce montée.',
  };
}

const [hote, navigateur] = await Promise.all([demarrerHote(), chromium.launch(optionsLancement())]);
try {
  const page = await navigateur.newPage({ viewport: { width: 1366, height: 900 } });
  await page.addInitScript(() => {
    window.__longues = [];
    new PerformanceObserver((l) => {
      for (const e of l.getEntries()) window.__longues.push({ debut: e.startTime, duree: e.duration });
    }).observe({ type: 'longtask', buffered: true });
  });
  await page.goto(hote.url);
  await page
    .getByText('Chargement de KORVAL Festivo Pro...')
    .waitFor({ state: 'detached' })
    .catch(() => undefined);
  const parTable = Math.ceil(N / TABLES.length);
  const fiches = Object.fromEntries(TABLES.map((t) => [t, Array.from({ length: parTable }, (_, i) => fiche(t, i))]));
  await semerCompte(page, PATRON, { ...fiches, parametres: [{ cle: 'structure', valeur: { nomOrganisme: 'Saveurs du Fleuve' } }] });
  await page.reload();
  await page.getByTestId('accueil').waitFor();
  await page.getByRole('navigation', { name: 'Navigation principale' }).getByRole('button', { name: 'Équipe', exact: true }).click();
  await page.getByTestId('btn-toggle-wifi').click();
  await page.getByTestId('badge-serveur-wifi').filter({ hasText: 'Actif' }).waitFor();
  const port = new URL((await page.getByTestId('badge-serveur-wifi').textContent()).replace('Actif · ', '')).port;
  const serveur = `http://127.0.0.1:${port}`;

  const mesures = () =>
    page.evaluate(() => ({
      cycles: performance.getEntriesByName('korval-cycle-echange').map((e) => ({ debut: e.startTime, duree: e.duration })),
      construction: performance.getEntriesByName('korval-snapshot-construction').map((e) => e.duration),
      publication: performance.getEntriesByName('korval-snapshot-publication').map((e) => e.duration),
      tirage: performance.getEntriesByName('korval-cycle-tirage').map((e) => e.duration),
      ecriture: performance.getEntriesByName('korval-cycle-ecriture').map((e) => e.duration),
      longues: window.__longues,
    }));
  const attendreCycles = async (n) => {
    const depart = (await mesures()).cycles.length;
    while ((await mesures()).cycles.length < depart + n) await page.waitForTimeout(250);
  };

  // Nothing to apply: the steady state of a shared principal.
  await attendreCycles(CYCLES + 1);
  const sansChangement = await mesures();

  // One collaborator upsert waits in the server's queue before each cycle.
  await page.getByTestId('collab-nom').fill('Awa Mbemba');
  await page.getByTestId('collab-id').fill('awa');
  await page.getByTestId('collab-mdp').fill('initial1');
  await page.getByTestId('collab-pin').fill('112233');
  await page.getByTestId('btn-creer-collab').click();
  const code = await page.getByTestId('code-invitation-genere').textContent({ timeout: 30_000 });
  await attendreCycles(1);
  const post = async (chemin, corps, jeton) =>
    (
      await fetch(serveur + chemin, {
        method: 'POST',
        headers: { 'Content-Type': 'application/json', ...(jeton ? { Authorization: `Bearer ${jeton}` } : {}) },
        body: JSON.stringify(corps),
      })
    ).json();
  const { sel_hex } = await post('/api/wifi/rejoindre', { code });
  const deriver = (s, sel) => pbkdf2Sync(s, Buffer.from(sel, 'hex'), 600_000, 32, 'sha256').toString('hex');
  const nouveau = randomBytes(16).toString('hex');
  const { token } = await post('/api/wifi/login', {
    identifiant: 'awa',
    pin_hash_hex: deriver('112233', sel_hex),
    mot_de_passe_hash_hex: deriver('initial1', sel_hex),
    code_invite: code,
    nouveau_sel_hex: nouveau,
    nouveau_pin_hash_hex: deriver('654321', nouveau),
    nouveau_mdp_hash_hex: deriver('personnel', nouveau),
  });
  await attendreCycles(2);
  const avantChangements = (await mesures()).cycles.length;
  for (let i = 0; i < CYCLES; i++) {
    const r = await post(
      '/api/wifi/mutate',
      { op_uuid: randomUUID(), type: 'upsert', table: TABLES[0], record: fiche(TABLES[0], 90_000 + i) },
      token,
    );
    if (!r.ok) throw new Error(JSON.stringify(r));
    await attendreCycles(1);
  }
  const avecChangement = await mesures();

  const resume = (cycles, longues) => {
    const d = cycles.map((c) => c.duree).sort((a, b) => a - b);
    const q = (p) => Number(d[Math.min(d.length - 1, Math.floor(p * d.length))].toFixed(1));
    const bloquees = longues.filter((l) => cycles.some((c) => l.debut < c.debut + c.duree && l.debut + l.duree > c.debut));
    return {
      cycles: d.length,
      ms_mediane: q(0.5),
      ms_p95: q(0.95),
      ms_max: q(1),
      taches_longues_pendant_les_cycles: bloquees.length,
      tache_longue_max_ms: bloquees.length ? Math.round(Math.max(...bloquees.map((l) => l.duree))) : 0,
    };
  };
  const premier = sansChangement.cycles[0];
  if (process.env.DETAIL)
    console.log(
      JSON.stringify({
        construction: avecChangement.construction.map(Math.round),
        publication: avecChangement.publication.map(Math.round),
        tirage: avecChangement.tirage.slice(-CYCLES).map(Math.round),
        ecriture: avecChangement.ecriture.map(Math.round),
      }),
    );
  console.log(
    JSON.stringify(
      {
        n: N,
        premier_cycle_ms: Number(premier.duree.toFixed(1)),
        sans_changement: resume(sansChangement.cycles.slice(1), sansChangement.longues),
        une_fiche_collaborateur_par_cycle: resume(avecChangement.cycles.slice(avantChangements), avecChangement.longues),
      },
      null,
      2,
    ),
  );
} finally {
  await navigateur.close();
  await arreterHote(hote);
}
