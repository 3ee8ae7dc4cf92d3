// Does CDP's CPU throttling reach dedicated workers? A loopback page runs the same fixed busy loop on its own
// thread and in a dedicated worker, unthrottled, with `Emulation.setCPUThrottlingRate` sent to the page's session
// only, then with the rate also sent to the worker's own session (auto-attached through the page's session).
// Prints each loop's milliseconds (median of 3) and Chromium's answer to the worker's session; a throttled thread
// takes about RATE times its unthrottled time. Loopback only.
//   node bench/collaborateur/ralentissement-travailleurs.mjs [RATE]
import { createServer } from 'node:http';
import { chromium } from '@playwright/test';
import { optionsLancement } from '../../e2e/support/chromium.mjs';
import { ralentirTravailleurs } from './ralentir.mjs';

const TAUX = Number(process.argv[2] ?? 4);
const BOUCLE = `function boucle() {
  const debut = performance.now();
  let x = 0;
  for (let i = 0; i < 60_000_000; i++) x = (x + Math.imul(i, 2654435761)) | 0;
  return { ms: Math.round(performance.now() - debut), x };
}`;
const FICHIERS = {
  '/': ['text/html', '<!doctype html><meta charset="utf-8"><title>banc</title><script src="/page.js"></script>'],
  '/page.js': [
    'text/javascript',
    `${BOUCLE}
window.mesurer = async () => {
  const page = boucle().ms;
  const w = new Worker('/travailleur.js');
  const travailleur = await new Promise((ok) => { w.onmessage = (e) => ok(e.data.ms); w.postMessage(null); });
  w.terminate();
  return { page_ms: page, travailleur_ms: travailleur };
};`,
  ],
  '/travailleur.js': ['text/javascript', `${BOUCLE}\nonmessage = () => postMessage(boucle());`],
};

const serveur = createServer((req, res) => {
  const f = FICHIERS[new URL(req.url ?? '/', 'http://127.0.0.1').pathname];
  if (!f) return res.writeHead(404).end();
  res.writeHead(200, { 'Content-Type': f[0] }).end(f[1]);
});
await new Promise((ok) => serveur.listen(0, '127.0.0.1', ok));
const navigateur = await chromium.launch(optionsLancement());
try {
  // Median of three runs per setting: the machine's other work makes single runs noisy.
  const mesurer = async (reglage) => {
    const tours = [];
    let refus = [];
    for (let i = 0; i < 3; i++) {
      const contexte = await navigateur.newContext();
      const page = await contexte.newPage();
      const cdp = await contexte.newCDPSession(page);
      refus = (await reglage(cdp)) ?? [];
      await page.goto(`http://127.0.0.1:${serveur.address().port}/`);
      tours.push(await page.evaluate(() => window.mesurer()));
      await contexte.close();
    }
    const mediane = (cle) => tours.map((t) => t[cle]).sort((a, b) => a - b)[1];
    return {
      page_ms: mediane('page_ms'),
      travailleur_ms: mediane('travailleur_ms'),
      ...(refus.length ? { refus_chromium: refus[0] } : {}),
    };
  };
  const resultat = {
    version: navigateur.version(),
    taux: TAUX,
    sans_ralentissement: await mesurer(async () => undefined),
    page_seule_ralentie: await mesurer((cdp) => cdp.send('Emulation.setCPUThrottlingRate', { rate: TAUX })),
    page_et_travailleurs_ralentis: await mesurer(async (cdp) => {
      await cdp.send('Emulation.setCPUThrottlingRate', { rate: TAUX });
      return ralentirTravailleurs(cdp, TAUX);
    }),
  };
  console.log(JSON.stringify(resultat, null, 2));
} finally {
  await navigateur.close();
  serveur.close();
}
