// Runs inside Chromium: the real record workspace over the real store holding N events, driven by mesurer.mjs
// through window.__banc. Times run from the user's input to the first animation frame after it (the repaint).
import { flushSync } from 'react-dom';
import { createRoot } from 'react-dom/client';
import { module1 } from '../../interface/data/modules/evenements.ts';
import { moduleParId } from '../../interface/data/modules/index.ts';
import type { DefinitionModule } from '../../interface/data/modele/types.ts';
import { base, fermerBase } from '../../interface/data/store/base.ts';
import { lireFichesParMode } from '../../interface/data/store/lecture.ts';
import { evaluerIndicateurs, evaluerIndicateursParRangs } from '../../interface/data/modele/indicateurs.ts';
import { recalculer } from '../../interface/data/modele/valeurs.ts';
import { EspaceModule } from '../../interface/workspace/EspaceModule.tsx';
import { origineRecherche, rechercheIncrementale, textesListe, texteRecherche } from '../../interface/workspace/liste/recherche.ts';
import { trierFiches } from '../../interface/workspace/liste/tri.ts';
import { SEUIL_FENETRE } from '../../interface/workspace/liste/fenetre.ts';
import { ordonnerParModification } from '../../interface/workspace/source/source.ts';
import { CLIENTS } from '../commun/fiches.ts';
import { image, mediane, p95 } from '../commun/mesures.ts';
import { remplirEntreprise, viderBase, type Repartition } from '../commun/remplir.ts';
import '../../interface/kit/styles/base.css';

const STATUTS = module1.champs.find((c) => c.cle === 'statut')!.options!;

function evenement(i: number, maintenant: number) {
  return {
    ...recalculer(module1, {
      ...module1.exemples[i % 3],
      numero_evenement: `EVE-2026-${String(i).padStart(5, '0')}`,
      client_nom: `${CLIENTS[i % CLIENTS.length]} ${i}`,
      date_evenement: `${String((i % 28) + 1).padStart(2, '0')}/${String((i % 12) + 1).padStart(2, '0')}/${2020 + (i % 9)}`,
      quantite: 20 + (i % 300),
      statut: STATUTS[i % STATUTS.length],
    }),
    id: `banc-${i}`,
    op_uuid: `op-${i}`,
    version_enregistrement: 1,
    cree_le: new Date(maintenant - i * 1000).toISOString(),
    modifie_le: new Date(maintenant - i * 1000).toISOString(),
    est_exemple: false,
    est_formation: false,
  };
}

async function remplir(n: number) {
  await viderBase();
  const maintenant = Date.now();
  await base()
    .table(module1.table)
    .bulkPut(Array.from({ length: n }, (_, i) => evenement(i, maintenant)));
}

function saisir(champ: HTMLInputElement, valeur: string) {
  const setter = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!;
  setter.call(champ, valeur);
  champ.dispatchEvent(new Event('input', { bubbles: true }));
}

/**
 * How the list is reached: `froide`, on a database connection opened afresh (nothing read before: the first list
 * after a restore, or of a table changed in bulk); `gardee`, again as it was left; `modifiee`, again after one of its
 * records was saved (the user back from a form).
 */
type Acces = 'froide' | 'gardee' | 'modifiee';

async function preparerAcces(acces: Acces, n: number, rang: number, def: DefinitionModule, repartition: Repartition) {
  if (acces === 'froide') fermerBase();
  if (acces !== 'modifiee') return;
  if (repartition === 'propre') {
    const f = evenement(rang % n, Date.now());
    await base()
      .table(module1.table)
      .put({ ...f, client_nom: `${f.client_nom} modifié ${rang}`, modifie_le: new Date().toISOString() });
    return;
  }
  const f = await base().table(def.table).get(`${def.id}-${rang}`);
  await base()
    .table(def.table)
    .put({ ...f, observations: `${f.observations ?? ''} modifié ${rang}`, modifie_le: new Date().toISOString() });
}

async function ouvrir(conteneur: HTMLElement, def: DefinitionModule) {
  const racine = createRoot(conteneur);
  const t0 = performance.now();
  flushSync(() =>
    racine.render(
      <EspaceModule
        definition={def}
        utilisateur="banc"
        role="proprietaire"
        devise="FCFA"
        structure={{ nomOrganisme: 'Banc' }}
        formation={false}
      />,
    ),
  );
  while (!conteneur.querySelector(`[data-testid="liste-${def.id}"] tbody tr`)) await new Promise((ok) => setTimeout(ok, 1));
  await image();
  return { racine, ms: performance.now() - t0, t0 };
}

// Tasks over 50 ms, by start time: what a completed short list cost after its first screen.
const longues: PerformanceEntry[] = [];
new PerformanceObserver((l) => longues.push(...l.getEntries())).observe({ entryTypes: ['longtask'] });

/**
 * From mounting until every row of a short list is in the page (no spacer row left; 5 s at most), and the longest
 * task after the first screen until then.
 */
async function completion(conteneur: HTMLElement, def: DefinitionModule, t0: number, premier: number) {
  const fin = t0 + 5000;
  while (conteneur.querySelector(`[data-testid="liste-${def.id}"] .korval-espaceur`) && performance.now() < fin) await image();
  const ms = performance.now() - t0;
  const apres = longues.filter((l) => l.startTime >= t0 + premier && l.startTime <= t0 + ms).map((l) => l.duration);
  return { ms, tache_max: Math.max(0, ...apres) };
}

/**
 * By default N events in module 1; with `repartition: 'entreprise'` a business of N records over the five modules
 * (the scale benchmark), whose list `module` is opened and searched.
 */
async function lancer(
  n: number,
  requete: string,
  { repartition = 'propre', module = 'module1' }: { repartition?: Repartition; module?: string } = {},
) {
  const tours = 3;
  const def = moduleParId(module)!;
  const lignes = repartition === 'entreprise' ? (await remplirEntreprise(n))[def.table] : (await remplir(n), n);
  const conteneur = document.getElementById('root')!;
  const ouvertures: Record<Acces, number[]> = { froide: [], gardee: [], modifiee: [] };
  const frappes: number[] = [];
  const rendus: number[] = [];
  const entieres: number[] = [];
  const completes: number[] = [];
  const tachesCompletion: number[] = [];
  for (let tour = 0; tour < tours; tour++) {
    for (const acces of ['froide', 'gardee', 'modifiee'] as const) {
      await preparerAcces(acces, n, tour, def, repartition);
      console.profile(`ouverture-${acces}`);
      const { racine, ms, t0 } = await ouvrir(conteneur, def);
      console.profileEnd(`ouverture-${acces}`);
      ouvertures[acces].push(ms);
      if (acces === 'gardee' && lignes <= SEUIL_FENETRE) {
        console.profile('completion');
        const c = await completion(conteneur, def, t0, ms);
        console.profileEnd('completion');
        completes.push(c.ms);
        tachesCompletion.push(c.tache_max);
      }
      // Typing is measured on the kept list once its search texts are ready: read afresh by the cold opening just
      // before, they are prepared between frames after it shows, while the user reads the list.
      if (acces === 'gardee') {
        await new Promise((ok) => setTimeout(ok, 500 + n / 20));
        const champ = conteneur.querySelector<HTMLInputElement>(`[data-testid="recherche-${def.id}"]`)!;
        console.profile('frappes');
        const taper = async (valeur: string) => {
          const t = performance.now();
          saisir(champ, valeur);
          rendus.push(performance.now() - t);
          await image();
          frappes.push(performance.now() - t);
          // A long answer is completed between frames after the first matches show: until the count line is no
          // longer marked busy.
          while (conteneur.querySelector(`[data-testid="comptage-${def.id}"][aria-busy="true"]`)) await image();
          entieres.push(performance.now() - t);
        };
        for (let i = 1; i <= requete.length; i++) await taper(requete.slice(0, i));
        for (let i = requete.length - 1; i >= 0; i--) await taper(requete.slice(0, i));
        console.profileEnd('frappes');
      }
      racine.unmount();
    }
  }
  const ms = (v: number[]) => Math.round(mediane(v));
  return {
    n,
    repartition,
    module: def.id,
    lignes_liste: lignes,
    requete,
    ouverture_ms_mediane: ms(ouvertures.gardee),
    ouverture_apres_modification_ms_mediane: ms(ouvertures.modifiee),
    ouverture_froide_ms_mediane: ms(ouvertures.froide),
    ...(completes.length && {
      toutes_lignes_ms_mediane: ms(completes),
      toutes_lignes_tache_max_ms: Math.round(Math.max(...tachesCompletion)),
    }),
    frappe_ms_mediane: Math.round(mediane(frappes)),
    frappe_ms_p95: Math.round(p95(frappes)),
    frappe_ms_max: Math.round(Math.max(...frappes)),
    reponse_entiere_ms_mediane: Math.round(mediane(entieres)),
    reponse_entiere_ms_p95: Math.round(p95(entieres)),
    reponse_entiere_ms_max: Math.round(Math.max(...entieres)),
    rendu_react_ms_p95: Math.round(p95(rendus)),
    frappes: frappes.length,
    ouvertures: Object.fromEntries(Object.entries(ouvertures).map(([k, v]) => [k, v.map(Math.round)])),
    detail: frappes.map(Math.round),
    detail_rendu: rendus.map(Math.round),
    detail_reponse_entiere: entieres.map(Math.round),
  };
}

/** Where a cold opening's time goes: each step the list takes over records read afresh, timed alone. */
async function decomposer(n: number) {
  await remplir(n);
  const etapes: Record<string, number[]> = { lecture: [], ordre: [], textes: [], tri: [], indicateurs: [] };
  for (let essai = 0; essai < 3; essai++) {
    let t = performance.now();
    const lues = await lireFichesParMode(module1.table, false);
    etapes.lecture.push(performance.now() - t);
    t = performance.now();
    ordonnerParModification(lues);
    etapes.ordre.push(performance.now() - t);
    t = performance.now();
    for (const f of lues) texteRecherche(f);
    etapes.textes.push(performance.now() - t);
    t = performance.now();
    const triees = trierFiches(lues, module1.champs, module1.triDefaut);
    etapes.tri.push(performance.now() - t);
    t = performance.now();
    evaluerIndicateurs(module1, triees);
    etapes.indicateurs.push(performance.now() - t);
  }
  return { n, ...Object.fromEntries(Object.entries(etapes).map(([k, v]) => [`${k}_ms_mediane`, Math.round(mediane(v))])) };
}

/**
 * Where a keystroke's own work goes, without React: over the module's list as it shows (read, sorted, texts ready),
 * the query typed three times, afresh, each prefix timed for the search and for the figures of its answer (erasing
 * back answers what was kept).
 */
async function decomposerFrappes(
  n: number,
  requete: string,
  { repartition = 'propre', module = 'module1' }: { repartition?: Repartition; module?: string } = {},
) {
  const def = moduleParId(module)!;
  if (repartition === 'entreprise') await remplirEntreprise(n);
  else await remplir(n);
  const liste = trierFiches(ordonnerParModification(await lireFichesParMode(def.table, false)), def.champs, def.triDefaut);
  textesListe(liste);
  const prefixes = Array.from({ length: requete.length }, (_, i) => requete.slice(0, i + 1));
  const recherche: Record<string, number[]> = {};
  const figures: Record<string, number[]> = {};
  const trouves: Record<string, number> = {};
  for (let tour = 0; tour < 3; tour++) {
    const chercher = rechercheIncrementale();
    for (const q of prefixes) {
      let t = performance.now();
      const reponse = chercher(liste, q);
      (recherche[q] ??= []).push(performance.now() - t);
      t = performance.now();
      const origine = origineRecherche(reponse);
      if (origine) evaluerIndicateursParRangs(def, origine.liste, origine.rangs);
      (figures[q] ??= []).push(performance.now() - t);
      trouves[q] = reponse.length;
    }
    await image();
  }
  const arrondi = (v: number[]) => Math.round(mediane(v) * 10) / 10;
  return {
    n,
    module: def.id,
    lignes_liste: liste.length,
    par_prefixe: prefixes.map((q) => ({
      q,
      trouves: trouves[q],
      recherche_ms_mediane: arrondi(recherche[q]),
      figures_ms_mediane: arrondi(figures[q]),
    })),
  };
}

(window as unknown as { __banc: unknown }).__banc = { lancer, decomposer, decomposerFrappes };
