// Runs inside Chromium: the real dashboard parts over the real store holding N records, driven by mesurer.mjs through
// window.__banc. Each time runs from mounting the parts to the first animation frame after they are in the page.
// Long tasks are collected from the mount until the twelve months are drawn.
import { flushSync } from 'react-dom';
import { createRoot } from 'react-dom/client';
import { module1, module2, module3, module4, module5 } from '../../interface/data/modules/index.ts';
import { base, fermerBase } from '../../interface/data/store/base.ts';
import { enregistrerFiche } from '../../interface/data/store/fiches.ts';
import { compterParModule, garderTablesModules, lireFichesParMode } from '../../interface/data/store/lecture.ts';
import { cleCompteur } from '../../interface/data/store/compteurs.ts';
import { TABLES_MODULES } from '../../interface/data/modules/index.ts';
import type { DefinitionModule } from '../../interface/data/modele/types.ts';
import { preparerTableauDuJour } from '../../interface/tableau/preparation.ts';
import { TableauDuJour, type ProprietesTableau } from '../../interface/tableau/TableauDuJour.tsx';
import { alertesStock, aVenir, caisseDuMois, douzeMois, recouvrement, type TablesTableau } from '../../interface/tableau/regles.ts';
import { date, fichesModule } from '../commun/fiches.ts';
import { image, mediane, p95 } from '../commun/mesures.ts';
import { ecrireTables, remplirEntreprise, viderBase, type Repartition } from '../commun/remplir.ts';
import '../../interface/kit/styles/base.css';

const AUJOURDHUI = new Date('2026-12-13T08:00:00');

const CONTEXTE = {
  compte: { identifiant: 'banc', role: 'proprietaire' },
  structure: { nomOrganisme: 'Banc', devise: 'FCFA' },
  formation: false,
  version: 0,
  ouvrirModule: () => undefined,
  ouvrirDossier: () => undefined,
  maintenant: () => AUJOURDHUI,
} as unknown as ProprietesTableau;

async function remplir(n: number, repartition: Repartition) {
  if (repartition === 'entreprise') return remplirEntreprise(n);
  await viderBase();
  const parModule = Math.ceil(n / 5);
  const maintenant = Date.now();
  const eve = (i: number) => `EVE-B-${String(i % parModule).padStart(5, '0')}`;
  const ecrire = (def: DefinitionModule, valeurs: (i: number) => Record<string, unknown>) =>
    [def.table, fichesModule(def, parModule, valeurs, maintenant)] as const;
  await ecrireTables(
    Object.fromEntries([
      ecrire(module1, (i) => ({ numero_evenement: eve(i), date_evenement: date(i), quantite: 20 + (i % 300) })),
      ecrire(module2, (i) => ({ numero_evenement: eve(i * 7), date_preparation: date(i * 7), quantite: 20 + (i % 300) })),
      ecrire(module3, (i) => ({ reference_article: `ART-${i}`, quantite_stock: i % 40, seuil_alerte: 10 })),
      ecrire(module4, (i) => ({ numero_evenement: eve(i * 13), date_mission: date(i * 13), quantite: 2 + (i % 10) })),
      ecrire(module5, (i) => ({ numero_evenement: eve(i * 3), date_mvt: date(i * 5), montant_mvt: 10000 + i })),
    ]),
  );
}

const rouvrir = async () => {
  fermerBase();
  await base().open();
};
const MODIFIES = [module1, module2, module3, module4, module5];
const modifier = (essai: number) => {
  const def = MODIFIES[essai % MODIFIES.length];
  return enregistrerFiche(def.table, { id: `${def.id}-${essai * 11}`, observations: `banc ${essai}` }, 'banc');
};

// Long tasks seen while the parts appear: the goal is none.
const longues: number[] = [];
new PerformanceObserver((l) => l.getEntries().forEach((e) => longues.push(Math.round(e.duration)))).observe({ entryTypes: ['longtask'] });

const present = async (conteneur: HTMLElement, selecteur: string) => {
  while (!conteneur.querySelector(selecteur)) await new Promise((ok) => setTimeout(ok, 1));
  await image();
};

// Two times per run: the parts of the day in the page, then the twelve months computed in slices after them.
async function mesurer(essais: number, contexte: ProprietesTableau, ...avant: ((essai: number) => Promise<unknown>)[]) {
  const conteneur = document.getElementById('root')!;
  const jour: number[] = [];
  const complet: number[] = [];
  const taches: number[] = [];
  for (let essai = 0; essai < essais; essai++) {
    for (const etape of avant) await etape(essai);
    longues.length = 0;
    const racine = createRoot(conteneur);
    const t0 = performance.now();
    flushSync(() => racine.render(<TableauDuJour {...contexte} version={essai} />));
    await present(conteneur, '[data-testid="tableau-du-jour"]');
    jour.push(performance.now() - t0);
    await present(conteneur, '[data-testid="douze-mois"]');
    complet.push(performance.now() - t0);
    // Only what the parts caused: the steps before each run (reopening, counting) are not theirs.
    taches.push(...longues);
    racine.unmount();
  }
  const chiffres = (temps: number[]) => ({
    mediane_ms: Math.round(mediane(temps)),
    p95_ms: Math.round(p95(temps)),
    max_ms: Math.round(Math.max(...temps)),
  });
  return { parties_du_jour: chiffres(jour), douze_mois_compris: chiffres(complet), taches_longues_ms: taches };
}

// The rules keep what they derive with the tables they read (array and record identity): three cases, each rule
// timed alone. `premiere`: tables read afresh, records never seen (the first dashboard of a session); `nouvelle_version`:
// every table a new array of the same records (the most a save can cost: a patched table is a new array whose
// unchanged records are the same objects); `de_nouveau`: the same arrays again.
async function calculs(essais: number) {
  const lire = async () => {
    const [evenements, cuisine, stocks, missions, caisse] = await Promise.all(
      [module1, module2, module3, module4, module5].map((d) => lireFichesParMode(d.table, false)),
    );
    return { evenements, cuisine, stocks, missions, caisse };
  };
  const regles: Record<string, (t: TablesTableau) => unknown> = {
    a_venir: (t) => aVenir(t, '2026-12-13'),
    recouvrement: (t) => recouvrement(t.evenements),
    caisse_du_mois: (t) => caisseDuMois(t.caisse, '2026-12'),
    alertes_stock: (t) => alertesStock(t.stocks),
    douze_mois: (t) => douzeMois(t, '2026-12-13'),
  };
  const arrondi = (v: number) => Math.round(v * 10) / 10;
  const serie = async (fois: number, tables: (essai: number) => Promise<TablesTableau>) => {
    const temps: number[] = [];
    const parRegle: Record<string, number[]> = Object.fromEntries(Object.keys(regles).map((k) => [k, []]));
    for (let i = 0; i < fois; i++) {
      const t = await tables(i);
      const t0 = performance.now();
      for (const [nom, regle] of Object.entries(regles)) {
        const r0 = performance.now();
        regle(t);
        parRegle[nom].push(performance.now() - r0);
      }
      temps.push(performance.now() - t0);
    }
    return {
      mediane_ms: arrondi(mediane(temps)),
      p95_ms: arrondi(p95(temps)),
      mediane_par_regle_ms: Object.fromEntries(Object.entries(parRegle).map(([k, v]) => [k, arrondi(mediane(v))])),
    };
  };
  const premiere = await serie(Math.min(essais, 5), lire);
  const lues = await lire();
  const copie = async (): Promise<TablesTableau> => ({
    evenements: [...lues.evenements],
    cuisine: [...lues.cuisine],
    stocks: [...lues.stocks],
    missions: [...lues.missions],
    caisse: [...lues.caisse],
  });
  const nouvelle_version = await serie(essais, copie);
  const de_nouveau = await serie(essais, async () => lues);
  return { premiere, nouvelle_version, de_nouveau };
}

// The dashboard's record counts on a database opened afresh (as after a restart or a restore): read from the counts
// kept with the writes, and counted from the tables when those are not known (a database made before the counts
// were kept, counted once; it is also what every count cost when the counts read the tables).
async function comptages(essais: number) {
  const temps = async (avant: () => Promise<unknown>) => {
    const t: number[] = [];
    for (let i = 0; i < essais; i++) {
      await rouvrir();
      await avant();
      const t0 = performance.now();
      await compterParModule();
      t.push(performance.now() - t0);
    }
    return { mediane_ms: Math.round(mediane(t) * 10) / 10, p95_ms: Math.round(p95(t) * 10) / 10 };
  };
  return {
    gardes: await temps(async () => undefined),
    recomptes_depuis_les_tables: await temps(() => base().table('meta').bulkDelete(TABLES_MODULES.map(cleCompteur))),
  };
}

/** repartition `entreprise`: a business's records (the scale benchmark) instead of a fifth in each module. */
async function lancer(n: number, essais: number, repartition: Repartition = 'propre') {
  await remplir(n, repartition);
  const calculs_seuls = await calculs(essais);
  const comptages_seuls = await comptages(Math.min(essais, 10));
  // After sign-in: the database opened, the counts taken, the tables read ahead and the dashboard's figures prepared
  // over them as the application does while the PIN is typed (not timed), then the parts appear.
  const apres_comptages = await mesurer(essais, CONTEXTE, rouvrir, compterParModule, garderTablesModules, () =>
    preparerTableauDuJour(AUJOURDHUI),
  );
  // The PIN typed once the tables are read ahead but before the figures are prepared: the first computation.
  const sans_preparation = await mesurer(essais, CONTEXTE, rouvrir, compterParModule, garderTablesModules);
  // The PIN typed at once: the read ahead has just started when the dashboard mounts (the worst case of a sign-in).
  const pendant_lecture_anticipee = await mesurer(essais, CONTEXTE, rouvrir, compterParModule, async () => void garderTablesModules());
  // Shown again with nothing changed since (back from a list or the event file).
  const de_nouveau = await mesurer(essais, CONTEXTE);
  // A record saved between two visits: the kept tables are patched, the parts read them again.
  const apres_enregistrement = await mesurer(essais, CONTEXTE, modifier);
  // Nothing kept: the database opened afresh, the parts read the five tables themselves.
  const sans_tables_gardees = await mesurer(essais, CONTEXTE, rouvrir);
  return {
    n,
    repartition,
    essais,
    calculs_seuls,
    comptages_seuls,
    apres_comptages,
    sans_preparation,
    pendant_lecture_anticipee,
    de_nouveau,
    apres_enregistrement,
    sans_tables_gardees,
  };
}

(window as unknown as { __banc: unknown }).__banc = { lancer };
