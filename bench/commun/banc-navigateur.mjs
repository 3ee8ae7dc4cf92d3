// Shared harness of the in-browser benchmarks: builds a bench page folder with Vite, serves it on loopback, opens
// it in Debian's Chromium and runs the page's `window.__banc.lancer(...args)`, whose result it returns.
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join } from 'node:path';
import { tmpdir } from 'node:os';
import { build } from 'vite';
import { chromium } from '@playwright/test';
import { optionsLancement } from '../../e2e/support/chromium.mjs';

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css' };

export async function executerBanc(dossierPage, nom, args) {
  const sortie = join(tmpdir(), `korval-banc-${nom}`);
  await build({ root: dossierPage, base: './', logLevel: 'warn', configFile: false, build: { outDir: sortie, emptyOutDir: true } });

  const serveur = createServer(async (req, res) => {
    const chemin = new URL(req.url ?? '/', 'http://127.0.0.1').pathname;
    try {
      const corps = await readFile(join(sortie, chemin === '/' ? 'index.html' : chemin.replace(/\.\.+/g, '')));
      res.writeHead(200, { 'Content-Type': TYPES[extname(chemin)] ?? (chemin === '/' ? 'text/html' : 'application/octet-stream') });
      res.end(corps);
    } catch {
      res.writeHead(404).end();
    }
  });
  await new Promise((ok) => serveur.listen(0, '127.0.0.1', ok));
  const navigateur = await chromium.launch(optionsLancement());
  try {
    const page = await navigateur.newPage();
    await page.goto(`http://127.0.0.1:${serveur.address().port}/`);
    await page.waitForFunction(() => 'lancer' in (window.__banc ?? {}));
    return await page.evaluate((a) => window.__banc.lancer(...a), args);
  } finally {
    await navigateur.close();
    serveur.close();
  }
}
