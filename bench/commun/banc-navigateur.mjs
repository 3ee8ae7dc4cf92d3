// Shared harness of the in-browser benchmarks: builds a bench page folder with Vite, serves it on loopback, opens
// it in Debian's Chromium and runs the page's `window.__banc.lancer(...args)` (or another function it names), whose
// result it returns.
import { createServer } from 'node:http';
import { mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { extname, join } from 'node:path';
import { tmpdir } from 'node:os';
import { build } from 'vite';
import { chromium } from '@playwright/test';
import { optionsLancement } from '../../e2e/support/chromium.mjs';
import { resumerProfil } from './profil.mjs';

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css' };

// BANC_PROFIL=<file.cpuprofile>: the page is built unminified, its run is recorded by the CPU profiler into that
// file (open it in Chromium's DevTools), and the functions with the most self time are printed on stderr. A page
// that names its own phases with console.profile(title) / console.profileEnd(title) gets one more file and summary
// per phase (<file>-<title>.cpuprofile), so that setting up the data does not drown what is measured.
export async function executerBanc(dossierPage, nom, args, fonction = 'lancer') {
  const profil = process.env.BANC_PROFIL;
  // A folder of its own: the same bench may run at the same time from another worktree.
  const sortie = await mkdtemp(join(tmpdir(), `korval-banc-${nom}-`));
  await build({
    root: dossierPage,
    base: './',
    logLevel: 'warn',
    configFile: false,
    build: { outDir: sortie, emptyOutDir: true, minify: !profil },
  });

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
    const cdp = profil ? await page.context().newCDPSession(page) : null;
    if (cdp) {
      await cdp.send('Profiler.enable');
      await cdp.send('Profiler.setSamplingInterval', { interval: 200 });
      cdp.on('Profiler.consoleProfileFinished', ({ title, profile }) => {
        void writeFile(profil.replace(/(\.cpuprofile)?$/, `-${title}.cpuprofile`), JSON.stringify(profile));
        process.stderr.write(`-- ${title}\n${resumerProfil(profile)}`);
      });
      await cdp.send('Profiler.start');
    }
    const resultat = await page.evaluate(([f, a]) => window.__banc[f](...a), [fonction, args]);
    if (cdp) {
      const { profile } = await cdp.send('Profiler.stop');
      await writeFile(profil, JSON.stringify(profile));
      process.stderr.write(resumerProfil(profile));
    }
    return resultat;
  } finally {
    await navigateur.close();
    serveur.close();
    // A profile names lines of the built page: it is kept beside it.
    if (profil) process.stderr.write(`Page construite : ${sortie}\n`);
    else await rm(sortie, { recursive: true, force: true });
  }
}
