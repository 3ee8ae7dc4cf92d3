// Shared by the benchmarks that drive the real host: starts `korval-festivo --headless --ui-port 0` with throw-away
// home, data, cache and temporary folders, and hands back the interface address it announces.
import { spawn } from 'node:child_process';
import { mkdtempSync, mkdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';

const BINAIRE = process.env.KORVAL_BINAIRE ?? fileURLToPath(new URL('../../build/korval-festivo', import.meta.url));

export const CHROMIUM = '/usr/bin/chromium';
export const ARGUMENTS_CHROMIUM = [
  '--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-component-update',
  '--disable-sync', '--no-first-run', '--disable-quic',
];

export function demarrerHote(nom) {
  const racine = mkdtempSync(join(tmpdir(), `korval-banc-${nom}-`));
  for (const d of ['home', 'data', 'cache', 'tmp']) mkdirSync(join(racine, d), { recursive: true });
  const processus = spawn(BINAIRE, ['--headless', '--ui-port', '0'], {
    env: { PATH: process.env.PATH, HOME: join(racine, 'home'), XDG_DATA_HOME: join(racine, 'data'), XDG_CACHE_HOME: join(racine, 'cache'), TMPDIR: join(racine, 'tmp') },
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  const url = new Promise((ok, ko) => {
    let sortie = '';
    processus.stdout.on('data', (d) => {
      sortie += d;
      const m = /^Interface: (http:\/\/127\.0\.0\.1:\d+\/)$/m.exec(sortie);
      if (m) ok(m[1]);
    });
    processus.on('exit', (c) => ko(new Error(`hôte arrêté (${c})`)));
  });
  return { url, arreter: () => { processus.kill('SIGTERM'); rmSync(racine, { recursive: true, force: true }); } };
}
