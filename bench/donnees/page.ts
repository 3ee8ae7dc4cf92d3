// Runs inside Chromium: the real store on the browser's IndexedDB, driven by mesurer.mjs through window.__banc.
import Dexie from 'dexie';
import { verifierJournal } from '../../interface/data/journal/journal.ts';
import { module1 } from '../../interface/data/modules/evenements.ts';
import { NOM_BASE, fermerBase, lireTable } from '../../interface/data/store/base.ts';
import { enregistrerFiche } from '../../interface/data/store/fiches.ts';
import { compterParModule } from '../../interface/data/store/lecture.ts';
import { recalculer } from '../../interface/data/modele/valeurs.ts';

const T = module1.table;
const mediane = (v: number[]) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];

async function chrono<R>(f: () => Promise<R>): Promise<number> {
  const t0 = performance.now();
  await f();
  return performance.now() - t0;
}

function lectureBrute(table: string): Promise<unknown[]> {
  return new Promise((ok, ko) => {
    const r = indexedDB.open(NOM_BASE);
    r.onerror = () => ko(r.error);
    r.onsuccess = () => {
      const g = r.result.transaction(table).objectStore(table).getAll();
      g.onsuccess = () => {
        r.result.close();
        ok(g.result);
      };
      g.onerror = () => ko(g.error);
    };
  });
}

async function lancer(n: number) {
  fermerBase();
  await Dexie.delete(NOM_BASE);
  const modele = recalculer(module1, module1.exemples[0]);
  const tranches: number[] = [];
  const tranche = Math.max(1, Math.floor(n / 10));
  const debut = performance.now();
  let t = debut;
  for (let i = 0; i < n; i++) {
    await enregistrerFiche(T, { ...modele, numero_evenement: `EVE-2026-${String(i).padStart(4, '0')}`, est_exemple: false }, 'banc');
    if ((i + 1) % tranche === 0) {
      const now = performance.now();
      tranches.push((now - t) / tranche);
      t = now;
    }
  }
  const totalCreation = performance.now() - debut;

  const lectures: number[] = [];
  let lignes = 0;
  for (let i = 0; i < 5; i++) lectures.push(await chrono(async () => (lignes = (await lireTable(T)).length)));

  // The same read with the bare IndexedDB API, to tell the engine's cost from the library's.
  const brutes: number[] = [];
  for (let i = 0; i < 5; i++) brutes.push(await chrono(() => lectureBrute(T)));

  const ids = (await lireTable<{ id: string }>(T)).slice(0, 50).map((f) => f.id);
  const modifs: number[] = [];
  for (const id of ids) modifs.push(await chrono(() => enregistrerFiche(T, { id, statut: 'Annulée' }, 'banc')));

  const comptages: number[] = [];
  for (let i = 0; i < 3; i++) comptages.push(await chrono(compterParModule));
  const comptage = mediane(comptages);
  const verification = await chrono(verifierJournal);

  return {
    n,
    lignes,
    creation_total_ms: Math.round(totalCreation),
    creation_par_s: Math.round((n / totalCreation) * 1000),
    creation_ms_par_tranche: tranches.map((x) => Number(x.toFixed(2))),
    lecture_table_ms_mediane: Number(mediane(lectures).toFixed(1)),
    lecture_brute_getall_ms_mediane: Number(mediane(brutes).toFixed(1)),
    modification_a_pleine_table_ms_mediane: Number(mediane(modifs).toFixed(2)),
    comptage_ms: Number(comptage.toFixed(1)),
    verification_journal_ms: Math.round(verification),
  };
}

(window as unknown as { __banc: unknown }).__banc = { lancer };
