// Store benchmark in Debian's Chromium: saves through enregistrerFiche up to N records (default 10,000), then
// full-table reads, saves against the full table, counts and a journal verification. Loopback only.
//   node bench/donnees/mesurer.mjs [N]
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { tmpdir } from 'node:os';
import { build } from 'vite';
import { chromium } from '@playwright/test';

const n = Number(process.argv[2] ?? 10000);
const ici = fileURLToPath(new URL('.', import.meta.url));
const sortie = join(tmpdir(), 'korval-banc-donnees');

await build({ root: ici, base: './', logLevel: 'warn', configFile: false, build: { outDir: sortie, emptyOutDir: true } });

const types = { '.html': 'text/html', '.js': 'text/javascript' };
const serveur = createServer(async (req, res) => {
  const chemin = new URL(req.url ?? '/', 'http://127.0.0.1').pathname;
  try {
    const corps = await readFile(join(sortie, chemin === '/' ? 'index.html' : chemin.replace(/\.\.+/g, '')));
    res.writeHead(200, { 'Content-Type': types[extname(chemin)] ?? (chemin === '/' ? 'text/html' : 'application/octet-stream') });
    res.end(corps);
  } catch {
    res.writeHead(404).end();
  }
});
await new Promise((ok) => serveur.listen(0, '127.0.0.1', ok));
const port = serveur.address().port;

const navigateur = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-quic'],
});
try {
  const page = await navigateur.newPage();
  await page.goto(`http://127.0.0.1:${port}/`);
  await page.waitForFunction(() => 'lancer' in (window.__banc ?? {}));
  const resultat = await page.evaluate((n) => window.__banc.lancer(n), n);
  console.log(JSON.stringify(resultat, null, 2));
} finally {
  await navigateur.close();
  serveur.close();
}
