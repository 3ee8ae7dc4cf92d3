// Runs inside Chromium: the real backup path (read, derive, encrypt, write the file's Base64; then read the file,
// decrypt, restore) over N records spread across the five module tables, driven by mesurer.mjs.
import { uuidV4 } from '../../interface/data/identifiants.ts';
import { recalculer } from '../../interface/data/modele/valeurs.ts';
import { MODULES } from '../../interface/data/modules/index.ts';
import { base, lireTable } from '../../interface/data/store/base.ts';
import { exporterSauvegarde, restaurerDepuisFichier } from '../../interface/exchange/sauvegarde/actions.ts';
import { base64EnTranches } from '../../interface/exchange/octets.ts';
import { chiffrerSauvegarde, dechiffrerSauvegarde } from '../../interface/exchange/sauvegarde/chiffrement.ts';
import { octetsFichierSauvegarde } from '../../interface/exchange/sauvegarde/enveloppe.ts';
import { lireSource, sourceFichier } from '../../interface/exchange/sauvegarde/source.ts';
import { OCTETS_PAR_MORCEAU } from '../../interface/host/morceaux.ts';
import { moteurWebCrypto } from '../../interface/exchange/sauvegarde/moteurs.ts';
import { construireClair, restaurerSauvegarde } from '../../interface/exchange/sauvegarde/restauration.ts';
import { lancerTravailleurRestauration } from '../../interface/exchange/sauvegarde/restaurationHorsPage.ts';
import { remplirEntreprise, viderBase, type Repartition } from '../commun/remplir.ts';

const PHRASE = 'Banc Pointe-Noire 2026';

/** Longest stretch the page's thread was held, seen by a 5 ms timer that notes how late each tick comes. */
function sonde() {
  let pire = 0;
  let dernier = performance.now();
  const id = setInterval(() => {
    const now = performance.now();
    pire = Math.max(pire, now - dernier - 5);
    dernier = now;
  }, 5);
  const longues: number[] = [];
  const obs = new PerformanceObserver((l) => l.getEntries().forEach((e) => longues.push(e.duration)));
  obs.observe({ type: 'longtask' });
  return () => {
    clearInterval(id);
    obs.disconnect();
    return {
      plus_long_blocage_ms: Math.round(pire),
      taches_longues_50ms: longues.length,
      plus_longue_tache_ms: Math.round(Math.max(0, ...longues)),
    };
  };
}

async function remplir(n: number, repartition: Repartition = 'propre') {
  if (repartition === 'entreprise') return remplirEntreprise(n);
  await viderBase();
  const parModule = Math.ceil(n / MODULES.length);
  const maintenant = new Date().toISOString();
  for (const def of MODULES) {
    const modele = recalculer(def, def.exemples[0]);
    const fiches = Array.from({ length: parModule }, (_, i) => ({
      ...modele,
      id: uuidV4(),
      op_uuid: uuidV4(),
      version_enregistrement: 1 + (i % 4),
      cree_le: maintenant,
      modifie_le: maintenant,
      est_exemple: false,
      est_formation: false,
    }));
    await base().table(def.table).bulkPut(fiches);
  }
}

/**
 * With `repartition: 'entreprise'`, a business's records (the scale benchmark) instead of the same sample in each
 * module; `etapes: false` leaves out the step-by-step run.
 */
async function lancer(
  n: number,
  { repartition = 'propre', etapes: parEtapes = true }: { repartition?: Repartition; etapes?: boolean } = {},
) {
  await remplir(n, repartition);
  const avant = await lireTable(MODULES[0].table);

  // What the probe sees on an idle page: on a loaded machine the thread is also held by the system's scheduling.
  let arret = sonde();
  await new Promise((ok) => setTimeout(ok, 3000));
  const blocageRepos = arret();

  const t0d = performance.now();
  await moteurWebCrypto.deriverCle(PHRASE, new Uint8Array(16), 600_000);
  const derivation = performance.now() - t0d;

  let base64 = '';
  let grand: Uint8Array | null = null;
  arret = sonde();
  const t0 = performance.now();
  const issue = await exporterSauvegarde({ nomOrganisme: 'Banc' }, PHRASE, undefined, {
    enregistrer: async (nom, _t, contenu) => {
      base64 = contenu;
      return { ok: true, message: nom, chemin: nom };
    },
    // A file too large for one call goes to the desktop host in pieces: here it is kept whole, as the host's file.
    enregistrerGrand: async (nom, o) => {
      grand = o;
      return { ok: true, message: nom, chemin: nom };
    },
  });
  const exportMs = performance.now() - t0;
  const blocageExport = arret();
  if (!issue.ok) throw new Error(issue.fenetre);
  // Past the longest string the browser makes, the file's text comes out empty while the export says it succeeded.
  if (!base64 && !grand) throw new Error('The export reported success but handed the host an empty file');
  const octets: Uint8Array = grand ?? Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
  base64 = '';
  // The restore reads the file as the person's chosen file, a piece at a time.
  const fichier = new Blob([octets as Uint8Array<ArrayBuffer>]);

  await base().table(MODULES[0].table).clear();
  // Whether the outcome came from the restore's own thread or from the page's fallback.
  let horsPage = false;
  const lancer = () => {
    const w = lancerTravailleurRestauration() as Worker;
    w.addEventListener('message', (ev: MessageEvent) => {
      if ('issue' in ev.data) horsPage = true;
    });
    return w;
  };
  arret = sonde();
  const t1 = performance.now();
  const r = await restaurerDepuisFichier(sourceFichier(fichier), PHRASE, 'banc', undefined, lancer);
  const restaurationMs = performance.now() - t1;
  const blocageRestauration = arret();
  if (!r.ok) throw new Error(r.fenetre);
  const apres = await lireTable(MODULES[0].table);

  return {
    n,
    repartition,
    message: r.ecran,
    identiques: JSON.stringify(apres) === JSON.stringify(avant),
    repos_blocage: blocageRepos,
    derivation_seule_ms: Math.round(derivation),
    export_ms: Math.round(exportMs),
    export_hors_derivation_ms: Math.round(exportMs - derivation),
    export_blocage: blocageExport,
    restauration_ms: Math.round(restaurationMs),
    restauration_hors_derivation_ms: Math.round(restaurationMs - derivation),
    restauration_blocage: blocageRestauration,
    restauration_hors_page: horsPage,
    fichier_octets: octets.length,
    fichier_mo: Number((octets.length / 1024 / 1024).toFixed(1)),
    etapes_ms: parEtapes ? await etapes(n) : undefined,
  };
}

/** The same path step by step, on a fresh database, to tell where the time goes. */
async function etapes(n: number) {
  await remplir(n);
  const t: Record<string, { ms: number; plus_longue_tache_ms: number }> = {};
  let x = performance.now();
  let arret = sonde();
  const lap = (k: string) => {
    const now = performance.now();
    t[k] = { ms: Math.round(now - x), plus_longue_tache_ms: arret().plus_longue_tache_ms };
    arret = sonde();
    x = performance.now();
  };
  const clair = await construireClair({});
  lap('lecture_tables');
  const env = await chiffrerSauvegarde(clair, PHRASE);
  lap('derivation_et_chiffrement');
  const o = await octetsFichierSauvegarde(env);
  lap('octets_fichier');
  // A file too large for one text goes to the host in pieces, each its own Base64.
  for (let i = 0; i < o.length; i += OCTETS_PAR_MORCEAU) await base64EnTranches(o.subarray(i, i + OCTETS_PAR_MORCEAU));
  lap('base64');
  const lu = await lireSource(sourceFichier(new Blob([o as Uint8Array<ArrayBuffer>])));
  lap('lecture_enveloppe');
  if (!lu.ok) throw new Error('lecture');
  const c2 = await dechiffrerSauvegarde(lu.enveloppe, PHRASE);
  lap('derivation_et_dechiffrement');
  await restaurerSauvegarde(c2, 'banc');
  lap('remplacement_tables');
  return t;
}

(window as unknown as { __banc: unknown }).__banc = { lancer };
