// Starts and stops the real host in headless mode, for the end-to-end suites and the benchmarks alike. Node runs
// the benchmarks as plain JavaScript, hence JavaScript here, typed for the suites' type check by its comments.
import { spawn } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';

/**
 * @typedef {object} HoteHeadless
 * @property {string} url The page's address with the bridge token, "http://127.0.0.1:<port>/?pont=<token>", as the
 *   person reads it from the access file the host wrote.
 * @property {string} fichierAcces That file's path, as the host printed it.
 * @property {() => string} sortie Everything the host printed so far.
 * @property {string} home Temporary HOME of this host: saved documents land under it.
 * @property {import('node:child_process').ChildProcess} processus
 */

export const BINAIRE = process.env.KORVAL_BINAIRE ?? fileURLToPath(new URL('../../build/korval-festivo', import.meta.url));

/** How long a host may take to announce its address; the Windows host under wine is given more. */
const DELAI_ANNONCE_MS = Number(process.env.KORVAL_DELAI_ANNONCE_MS) || 15_000;

/**
 * Starts the real host in headless mode. By default on a free port with a throw-away HOME and data folders, removed
 * once it stops; with `racine` and `port`, on folders and an interface port the caller keeps, so a host started
 * again finds the same data at the same origin. `env` adds to or replaces the host's environment.
 * @param {{ env?: Record<string, string>, racine?: string, port?: number }} [options]
 * @returns {Promise<HoteHeadless>}
 */
export async function demarrerHote({ env = {}, racine, port = 0 } = {}) {
  const dossier = racine ?? mkdtempSync(join(tmpdir(), 'korval-hote-'));
  const home = join(dossier, 'home');
  mkdirSync(home, { recursive: true });
  mkdirSync(join(dossier, 'tmp'), { recursive: true }); // before the host starts: it may read TMPDIR at once
  const processus = spawn(BINAIRE, ['--headless', '--ui-port', String(port)], {
    env: {
      PATH: process.env.PATH ?? '/usr/bin:/bin',
      HOME: home,
      XDG_DATA_HOME: join(dossier, 'data'),
      XDG_CACHE_HOME: join(dossier, 'cache'),
      TMPDIR: join(dossier, 'tmp'),
      ...env,
    },
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  if (racine === undefined) processus.on('exit', () => oublierDossier(dossier));
  const annonce = await adresseAnnoncee(processus);
  return { ...annonce, home, processus };
}

/**
 * Removes a host's throw-away folder once it stopped. Under wine the process that exits is the loader, and what the
 * program wrote last may still be landing while the folder goes: a removal that keeps failing leaves the folder in
 * the temporary directory rather than failing the test that used it.
 * @param {string} dossier
 */
function oublierDossier(dossier) {
  try {
    rmSync(dossier, { recursive: true, force: true, maxRetries: 5, retryDelay: 200 });
  } catch {
    // Left in the temporary directory.
  }
}

/**
 * Once the host listens: its access file (whose path it prints before its address) and the address with the token
 * that file holds; fails when the host stops or stays silent.
 * @param {import('node:child_process').ChildProcess} processus
 * @returns {Promise<{ url: string, fichierAcces: string, sortie: () => string }>}
 */
export function adresseAnnoncee(processus) {
  return new Promise((ok, ko) => {
    let sortie = '';
    let erreurs = '';
    let annoncee = false;
    processus.stderr?.on('data', (d) => (erreurs += d.toString()));
    const minuterie = setTimeout(() => ko(new Error(`L'hôte n'a pas annoncé son adresse : ${sortie}`)), DELAI_ANNONCE_MS);
    processus.stdout?.on('data', (d) => {
      sortie += d.toString();
      const adresse = /^Interface: (http:\/\/127\.0\.0\.1:\d+\/)$/m.exec(sortie);
      if (!adresse || annoncee) return;
      annoncee = true;
      clearTimeout(minuterie);
      const fichier = /^Adresse de l'interface avec son jeton \(lisible par ce compte seul\) : (.+)$/m.exec(sortie);
      // The Android stage's driver puts the token into its page itself, as the window does: no access file.
      if (!fichier) return ok({ url: adresse[1], fichierAcces: '', sortie: () => sortie });
      let url = '';
      try {
        url = readFileSync(cheminLocal(fichier[1].trim()), 'utf8').trim();
      } catch (e) {
        return ko(e);
      }
      if (!url.startsWith(`${adresse[1]}?pont=`)) return ko(new Error(`Fichier d'accès inattendu : ${url}`));
      ok({ url, fichierAcces: fichier[1].trim(), sortie: () => sortie });
    });
    processus.on('exit', (code) => ko(new Error(`L'hôte s'est arrêté (${code}) : ${sortie}${erreurs}`)));
  });
}

/**
 * The host's path as this machine reads it: the Windows host under wine prints a drive path, found under its prefix.
 * @param {string} chemin
 */
export function cheminLocal(chemin) {
  const lecteur = /^([A-Za-z]):\\(.*)$/.exec(chemin);
  if (!lecteur) return chemin;
  const prefixe =
    process.env.WINEPREFIX ?? process.env.KORVAL_WINEPREFIX ?? fileURLToPath(new URL('../../build-windows/wine', import.meta.url));
  return join(prefixe, 'dosdevices', `${lecteur[1].toLowerCase()}:`, ...lecteur[2].split('\\'));
}

/** Whether the host under test is the Windows executable run under wine (tests/win/korval-wine.sh). */
export const HOTE_WINDOWS = /korval-wine\.sh$|\.exe$/.test(BINAIRE);

/**
 * A path of this machine as the host under test names it: under wine the whole Linux tree is the Z: drive.
 * @param {string} chemin an absolute Linux path
 */
export function cheminHote(chemin) {
  return HOTE_WINDOWS ? `Z:${chemin.replaceAll('/', '\\')}` : chemin;
}

/**
 * Runs one host command through the bridge as the page does: its origin, and the token of the host's access file.
 * @param {HoteHeadless} hote
 * @param {string} commande
 * @param {Record<string, unknown>} args
 * @returns {Promise<unknown>} the command's result; throws with the host's text when it fails
 */
export async function invoquerHote(hote, commande, args) {
  const adresse = new URL(hote.url);
  const r = await fetch(new URL('/__hote/invoke', adresse), {
    method: 'POST',
    headers: {
      'Content-Type': 'application/json',
      Origin: adresse.origin,
      'X-Korval-Bridge': adresse.searchParams.get('pont') ?? '',
    },
    body: JSON.stringify({ commande, args }),
  });
  const reponse = /** @type {{ ok: boolean, resultat?: unknown, erreur?: string }} */ (await r.json());
  if (!reponse.ok) throw new Error(`${commande} : ${reponse.erreur}`);
  return reponse.resultat;
}

/**
 * Stops the host and waits until it has exited (its throw-away folders go with it).
 * @param {HoteHeadless} hote
 * @returns {Promise<void>}
 */
export async function arreterHote(hote) {
  if (hote.processus.exitCode !== null || hote.processus.signalCode !== null) return;
  await new Promise((ok) => {
    hote.processus.once('exit', () => ok(undefined));
    hote.processus.kill('SIGTERM');
  });
}
