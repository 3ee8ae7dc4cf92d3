// Runs inside Chromium: the real event file and planning screens over the real store holding N records, driven by
// mesurer.mjs through window.__banc. Each time runs from mounting the screen to the first animation frame after
// its figures (event file) or its items (planning) are in the page.
import { flushSync } from 'react-dom';
import { createRoot } from 'react-dom/client';
import { module1, module2, module4, module5 } from '../../interface/data/modules/index.ts';
import { base, fermerBase } from '../../interface/data/store/base.ts';
import { enregistrerFiche } from '../../interface/data/store/fiches.ts';
import { compterParModule, garderTablesModules, lireFichesParMode } from '../../interface/data/store/lecture.ts';
import type { DefinitionModule } from '../../interface/data/modele/types.ts';
import { EcranDossier, type ProprietesDossier } from '../../interface/evenement/EcranDossier.tsx';
import { construireDossier } from '../../interface/evenement/rentabilite.ts';
import { choisirEvenement } from '../../interface/evenement/selection.ts';
import { ecrirePeriode } from '../../interface/planning/memoire.ts';
import { EcranPlanning } from '../../interface/planning/EcranPlanning.tsx';
import { TableauDuJour, type ProprietesTableau } from '../../interface/tableau/TableauDuJour.tsx';
import { elementsPlanning, grilleMois, placer } from '../../interface/planning/placement.ts';
import { date, fichesModule } from '../commun/fiches.ts';
import { image, mediane, p95 } from '../commun/mesures.ts';
import { ecrireTables, remplirEntreprise, viderBase, type Repartition } from '../commun/remplir.ts';
import '../../interface/kit/styles/base.css';

// What the two screens are given by the root: the owner's device, reading the store (no collaborator tables).
const CONTEXTE = {
  compte: { identifiant: 'banc', role: 'proprietaire' },
  structure: { nomOrganisme: 'Banc', devise: 'FCFA' },
  formation: false,
  ouvrirModule: () => undefined,
} as unknown as ProprietesDossier;

async function remplir(n: number, repartition: Repartition) {
  if (repartition === 'entreprise') return remplirEntreprise(n);
  await viderBase();
  const parModule = Math.ceil(n / 4);
  const maintenant = Date.now();
  const eve = (i: number) => `EVE-B-${String(i % parModule).padStart(5, '0')}`;
  const ecrire = (def: DefinitionModule, valeurs: (i: number) => Record<string, unknown>) =>
    [def.table, fichesModule(def, parModule, valeurs, maintenant)] as const;
  await ecrireTables(
    Object.fromEntries([
      ecrire(module1, (i) => ({ numero_evenement: eve(i), date_evenement: date(i), quantite: 20 + (i % 300) })),
      ecrire(module2, (i) => ({ numero_evenement: eve(i * 7), date_preparation: date(i * 7), quantite: 20 + (i % 300) })),
      ecrire(module4, (i) => ({ numero_evenement: eve(i * 13), date_mission: date(i * 13), quantite: 2 + (i % 10) })),
      ecrire(module5, (i) => ({ numero_evenement: eve(i * 3), montant_mvt: 10000 + i })),
    ]),
  );
}

// One record of modules 1, 2, 4 and 5 in turn saved as from its sheet: the kept tables are patched with it.
const MODIFIES = [module1, module2, module4, module5];
const modifier = (essai: number) => {
  const def = MODIFIES[essai % MODIFIES.length];
  const champ = def === module5 ? 'montant_mvt' : 'quantite';
  return enregistrerFiche(def.table, { id: `${def.id}-${essai * 11}`, [champ]: 30 + essai }, 'banc');
};
/** Nothing kept: the database closed and opened again, as after starting the application or a restore. */
const rouvrir = async () => {
  fermerBase();
  await base().open();
};

// The dashboard a person passes by after signing in, drawn to its twelve months then left (not timed).
async function passerParTableau() {
  const conteneur = document.getElementById('root')!;
  const racine = createRoot(conteneur);
  const contexte = { ...CONTEXTE, version: 0, ouvrirDossier: () => undefined } as unknown as ProprietesTableau;
  flushSync(() => racine.render(<TableauDuJour {...contexte} />));
  while (!conteneur.querySelector('[data-testid="douze-mois"]')) await new Promise((ok) => setTimeout(ok, 5));
  racine.unmount();
}

/** avant: awaited before each run, not timed (a record saved, the database reopened, the dashboard's counts). */
async function mesurer(
  essais: number,
  rendu: (c: ProprietesDossier) => React.ReactNode,
  pret: (c: HTMLElement) => boolean,
  contexte = CONTEXTE,
  ...avant: ((essai: number) => Promise<unknown>)[]
) {
  const conteneur = document.getElementById('root')!;
  const temps: number[] = [];
  for (let essai = 0; essai < essais; essai++) {
    for (const etape of avant) await etape(essai);
    const racine = createRoot(conteneur);
    const t0 = performance.now();
    flushSync(() => racine.render(rendu(contexte)));
    while (!pret(conteneur)) await new Promise((ok) => setTimeout(ok, 1));
    await image();
    temps.push(performance.now() - t0);
    racine.unmount();
  }
  return {
    mediane_ms: Math.round(mediane(temps)),
    p95_ms: Math.round(p95(temps)),
    max_ms: Math.round(Math.max(...temps)),
    detail: temps.map(Math.round),
  };
}

async function lecture(essais: number, tables: readonly string[]) {
  const temps: number[] = [];
  for (let i = 0; i < essais; i++) {
    const t0 = performance.now();
    await Promise.all(tables.map((t) => lireFichesParMode(t, false)));
    temps.push(performance.now() - t0);
  }
  return { mediane_ms: Math.round(mediane(temps)), p95_ms: Math.round(p95(temps)) };
}

/** The pure part alone, over tables already in memory: what the screens add to the store's read. */
async function calculs(essais: number) {
  const [evenements, cuisine, missions, caisse] = await Promise.all(
    [module1.table, module2.table, module4.table, module5.table].map((t) => lireFichesParMode(t, false)),
  );
  const evenement = evenements.find((e) => e.id === 'module1-7')!;
  const dossier: number[] = [];
  const mois: number[] = [];
  for (let i = 0; i < essais; i++) {
    let t0 = performance.now();
    construireDossier(evenement, { evenements, cuisine, missions, caisse });
    dossier.push(performance.now() - t0);
    t0 = performance.now();
    grilleMois(placer(elementsPlanning({ evenements, cuisine, missions })), 2026, 12, '2026-12-13');
    mois.push(performance.now() - t0);
  }
  return { dossier_p95_ms: Math.round(p95(dossier) * 10) / 10, planning_mois_p95_ms: Math.round(p95(mois) * 10) / 10 };
}

/** repartition `entreprise`: a business's records (the scale benchmark) instead of a quarter in four modules. */
async function lancer(n: number, essais: number, repartition: Repartition = 'propre') {
  await remplir(n, repartition);
  const lecture_seule = await lecture(essais, [module1.table, module2.table, module4.table, module5.table]);
  const calculs_seuls = await calculs(essais);
  choisirEvenement('module1-7');
  const pretDossier = (c: HTMLElement) => c.querySelector('[data-testid="dossier-marge"]') !== null;
  const pretMois = (c: HTMLElement) => c.querySelector('.korval-item') !== null;
  const dossierPremiere = await mesurer(essais, (c) => <EcranDossier {...c} />, pretDossier, CONTEXTE, rouvrir);
  const dossier = await mesurer(essais, (c) => <EcranDossier {...c} />, pretDossier, CONTEXTE, modifier);
  const dossierGarde = await mesurer(essais, (c) => <EcranDossier {...c} />, pretDossier);
  ecrirePeriode({ vue: 'mois', jour: '2026-12-01' });
  const moisPremiere = await mesurer(essais, (c) => <EcranPlanning {...c} telephone={false} />, pretMois, CONTEXTE, rouvrir);
  const mois = await mesurer(essais, (c) => <EcranPlanning {...c} telephone={false} />, pretMois, CONTEXTE, modifier);
  const moisGarde = await mesurer(essais, (c) => <EcranPlanning {...c} telephone={false} />, pretMois);
  // Opened from the dashboard after signing in (not timed: the database opened afresh, the counts taken, the tables
  // read ahead while the PIN is typed, as the application does, then the dashboard drawn).
  const apresConnexion = [rouvrir, compterParModule, garderTablesModules, passerParTableau];
  const dossierAccueil = await mesurer(essais, (c) => <EcranDossier {...c} />, pretDossier, CONTEXTE, ...apresConnexion);
  ecrirePeriode({ vue: 'mois', jour: '2026-12-01' });
  const moisAccueil = await mesurer(essais, (c) => <EcranPlanning {...c} telephone={false} />, pretMois, CONTEXTE, ...apresConnexion);
  // The same screens over tables already in memory (a collaborator's snapshot): what they cost beyond the store.
  const tables = Object.fromEntries(
    await Promise.all(
      [module1.table, module2.table, module4.table, module5.table].map(async (t) => [t, await lireFichesParMode(t, false)] as const),
    ),
  );
  const enMemoire: ProprietesDossier = { ...CONTEXTE, tablesCollaborateur: tables };
  ecrirePeriode({ vue: 'mois', jour: '2026-12-01' });
  const dossierMemoire = await mesurer(essais, (c) => <EcranDossier {...c} />, pretDossier, enMemoire);
  const moisMemoire = await mesurer(essais, (c) => <EcranPlanning {...c} telephone={false} />, pretMois, enMemoire);
  return {
    n,
    repartition,
    essais,
    lecture_seule,
    calculs_seuls,
    dossier_premiere_ouverture: dossierPremiere,
    dossier_ouverture: dossier,
    dossier_reouverture: dossierGarde,
    planning_mois_premiere_ouverture: moisPremiere,
    planning_mois: mois,
    planning_mois_reouverture: moisGarde,
    dossier_depuis_accueil: dossierAccueil,
    planning_mois_depuis_accueil: moisAccueil,
    dossier_sans_base: dossierMemoire,
    planning_mois_sans_base: moisMemoire,
  };
}

(window as unknown as { __banc: unknown }).__banc = { lancer };
