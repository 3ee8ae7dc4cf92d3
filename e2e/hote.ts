import { test as base } from '@playwright/test';
import { spawn, type ChildProcess } from 'node:child_process';
import { mkdtempSync, mkdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';

export interface HoteHeadless {
  /** "http://127.0.0.1:<port>/" as printed by the host. */
  url: string;
  /** Temporary HOME of this host: saved documents land under it. */
  home: string;
  processus: ChildProcess;
}

export const BINAIRE = process.env.KORVAL_BINAIRE ?? fileURLToPath(new URL('../build/korval-festivo', import.meta.url));

/** How long a host may take to announce its address; the Windows host under wine is given more. */
const DELAI_ANNONCE_MS = Number(process.env.KORVAL_DELAI_ANNONCE_MS) || 15_000;

/** Starts the real host in headless mode on a free port, with a throw-away HOME and data folders. */
export async function demarrerHote(envEnPlus: Record<string, string> = {}): Promise<HoteHeadless> {
  const racine = mkdtempSync(join(tmpdir(), 'korval-e2e-'));
  const home = join(racine, 'home');
  mkdirSync(home, { recursive: true });
  mkdirSync(join(racine, 'tmp'), { recursive: true });  // before the host starts: it may read TMPDIR at once
  const processus = spawn(BINAIRE, ['--headless', '--ui-port', '0'], {
    env: {
      PATH: process.env.PATH ?? '/usr/bin:/bin',
      HOME: home,
      XDG_DATA_HOME: join(racine, 'data'),
      XDG_CACHE_HOME: join(racine, 'cache'),
      TMPDIR: join(racine, 'tmp'),
      ...envEnPlus,
    },
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  const url = await adresseAnnoncee(processus);
  processus.on('exit', () => rmSync(racine, { recursive: true, force: true }));
  return { url, home, processus };
}

/** The interface address the host prints once it listens; fails when it stops or stays silent. */
export function adresseAnnoncee(processus: ChildProcess): Promise<string> {
  return new Promise<string>((ok, ko) => {
    let sortie = '';
    let erreurs = '';
    processus.stderr!.on('data', (d: Buffer) => (erreurs += d.toString()));
    const minuterie = setTimeout(() => ko(new Error(`L'hôte n'a pas annoncé son adresse : ${sortie}`)), DELAI_ANNONCE_MS);
    processus.stdout!.on('data', (d: Buffer) => {
      sortie += d.toString();
      const m = /^Interface: (http:\/\/127\.0\.0\.1:\d+\/)$/m.exec(sortie);
      if (m) {
        clearTimeout(minuterie);
        ok(m[1]);
      }
    });
    processus.on('exit', (code) => ko(new Error(`L'hôte s'est arrêté (${code}) : ${sortie}${erreurs}`)));
  });
}

export async function arreterHote(hote: HoteHeadless): Promise<void> {
  if (hote.processus.exitCode !== null) return;
  await new Promise<void>((ok) => {
    hote.processus.once('exit', () => ok());
    hote.processus.kill('SIGTERM');
  });
}

/** `hote` starts one real headless host per test; each test also gets a fresh browser profile. */
export const test = base.extend<{ hote: HoteHeadless }>({
  hote: async ({}, use) => {
    const hote = await demarrerHote();
    await use(hote);
    await arreterHote(hote);
  },
});

export { expect } from '@playwright/test';
