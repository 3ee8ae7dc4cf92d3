// Record workspace benchmark in Debian's Chromium: N events in the real store, the real list opened, then a search
// typed and erased one key at a time. Loopback only.
//   node bench/espace/mesurer.mjs [N] [requete]
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { tmpdir } from 'node:os';
import { build } from 'vite';
import { chromium } from '@playwright/test';

const n = Number(process.argv[2] ?? 10000);
const requete = process.argv[3] ?? 'comite 12';
const ici = fileURLToPath(new URL('.', import.meta.url));
const sortie = join(tmpdir(), 'korval-banc-espace');

await build({ root: ici, base: './', logLevel: 'warn', configFile: false, build: { outDir: sortie, emptyOutDir: true } });

const types = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css' };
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
  const resultat = await page.evaluate(([n, requete]) => window.__banc.lancer(n, requete), [n, requete]);
  console.log(JSON.stringify(resultat, null, 2));
} finally {
  await navigateur.close();
  serveur.close();
}
