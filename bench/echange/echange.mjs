// Exchange cycle benchmark: the real host (headless) and the real interface in Debian's Chromium, with N module
// records (default 5,000, spread over the five tables). Sharing is started from the team screen, then the
// principal's own 2-second cycles are timed (the interface marks each one with performance.measure), first with
// nothing to apply, then with one collaborator upsert accepted by the server before each cycle. Long tasks (> 50 ms
// of the page's main thread) are recorded by a PerformanceObserver and attributed to the cycles they overlap.
// Loopback only. The command is mesurer.mjs; the scale benchmark calls mesurerEchange with its own records.
import { pbkdf2Sync, randomBytes, randomUUID } from 'node:crypto';
import { chromium } from '@playwright/test';
import { optionsLancement } from '../../e2e/support/chromium.mjs';
import { arreterHote, demarrerHote } from '../../e2e/support/hote.mjs';
import { demarrerPartage, fiche, fichesReparties, inviterCollaborateur, ouvrirPrincipal, TABLES } from '../commun/principal.mjs';

/**
 * The figures of one run (and, with `detail`, each cycle's construction, publication, pull and write) over `tables`
 * (by table name; by default N records of ≈ 700 bytes spread evenly over the five module tables).
 * @param {{ n: number, cycles?: number, tables?: Record<string, object[]>, detail?: boolean }} options
 */
export async function mesurerEchange({ n: N, cycles: CYCLES = 15, tables = fichesReparties(N), detail = false }) {
  const [hote, navigateur] = await Promise.all([demarrerHote(), chromium.launch(optionsLancement())]);
  try {
    const page = await ouvrirPrincipal(navigateur, hote, tables, () => {
      window.__longues = [];
      new PerformanceObserver((l) => {
        for (const e of l.getEntries()) window.__longues.push({ debut: e.startTime, duree: e.duration });
      }).observe({ type: 'longtask', buffered: true });
    });
    const port = await demarrerPartage(page);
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
    const code = await inviterCollaborateur(page);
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
    return {
      n: N,
      premier_cycle_ms: Number(premier.duree.toFixed(1)),
      sans_changement: resume(sansChangement.cycles.slice(1), sansChangement.longues),
      une_fiche_collaborateur_par_cycle: resume(avecChangement.cycles.slice(avantChangements), avecChangement.longues),
      ...(detail && {
        detail: {
          construction: avecChangement.construction.map(Math.round),
          publication: avecChangement.publication.map(Math.round),
          tirage: avecChangement.tirage.slice(-CYCLES).map(Math.round),
          ecriture: avecChangement.ecriture.map(Math.round),
        },
      }),
    };
  } finally {
    await navigateur.close();
    await arreterHote(hote);
  }
}
