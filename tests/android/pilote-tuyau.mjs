#!/usr/bin/env node
// Test driver standing where the Android application stands: it runs the arm64 collaboration server as a child
// under qemu-aarch64-static, speaks to it over the pipe exactly as the application does (one JSON request per
// line, answers matched by id), and serves the interface on loopback for Chromium. Invoked like the desktop host
// in headless mode (`--headless --ui-port N`, then the line "Interface: http://127.0.0.1:<port>/"), so the
// end-to-end files written for that host run against the phone's server unchanged.
//   default:   the page gets the desktop bridge (window.korvalHote), forwarded to the pipe;
//   --mobile:  the page gets assets/korval-natif.js as in the APK, and a test gives it its Java side, which
//              forwards through POST /__hote/invoke with the token printed as "Jeton: <hex>".
// Environment: KORVAL_SERVEUR_ARM64 (default build-android/serveur/libkorvalcollab.so), KORVAL_DIST (interface).
import { spawn } from 'node:child_process';
import { randomBytes } from 'node:crypto';
import { readFileSync, existsSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { createInterface } from 'node:readline';
import { dirname, extname, join, normalize } from 'node:path';
import { fileURLToPath } from 'node:url';

const racine = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const args = process.argv.slice(2);
const mobile = args.includes('--mobile');
const iPort = args.indexOf('--ui-port');
const portDemande = iPort >= 0 ? Number(args[iPort + 1]) : 0;
const serveurArm64 = process.env.KORVAL_SERVEUR_ARM64 ?? join(racine, 'build-android/serveur/libkorvalcollab.so');
const dist = process.env.KORVAL_DIST ?? join(racine, 'interface/dist');
const jeton = randomBytes(32).toString('hex');

// The same environment as the application gives it on the phone (EnvironnementServeur.java).
const debut = process.hrtime.bigint();
const enfant = spawn('qemu-aarch64-static', [serveurArm64], {
  env: { ...process.env, GLIBC_TUNABLES: 'glibc.pthread.rseq=0' },
  stdio: ['pipe', 'pipe', 'inherit'],
});
const attentes = new Map();
let suivant = 1;
let pret;
const estPret = new Promise((ok, ko) => {
  pret = ok;
  enfant.on('exit', (code) => ko(new Error(`serveur arm64 arrêté (${code})`)));
});
createInterface({ input: enfant.stdout }).on('line', (ligne) => {
  let r;
  try {
    r = JSON.parse(ligne);
  } catch {
    return;
  }
  if (r.pret === true && !('id' in r)) return pret(r);
  const a = attentes.get(r.id);
  if (!a) return;
  attentes.delete(r.id);
  a(r);
});
enfant.on('exit', (code) => {
  for (const a of attentes.values()) a({ ok: false, erreur: "Le serveur de collaboration s'est arrêté." });
  attentes.clear();
  if (!arretDemande) {
    console.error(`Serveur arm64 arrêté de lui-même (${code})`);
    process.exit(1);
  }
});

function appeler(commande, argsCommande) {
  return new Promise((ok) => {
    const id = suivant++;
    attentes.set(id, ok);
    enfant.stdin.write(JSON.stringify({ id, commande, args: argsCommande ?? {} }) + '\n');
  });
}

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.css': 'text/css; charset=utf-8',
  '.json': 'application/json', '.svg': 'image/svg+xml', '.png': 'image/png', '.ico': 'image/x-icon',
  '.woff2': 'font/woff2', '.webmanifest': 'application/manifest+json', '.txt': 'text/plain; charset=utf-8',
};
const politique = "default-src 'self' 'unsafe-inline' 'unsafe-eval' data: blob:; img-src 'self' data: blob:; font-src 'self' data:; connect-src 'self'";

function pontBureau() {
  // The desktop host's installer, as its headless mode writes it.
  return `<meta name="korval-host-bridge" content="${jeton}" />\n<script>(function(){var t=document.querySelector('meta[name="korval-host-bridge"]').getAttribute('content');function invoke(c,a){return fetch('/__hote/invoke',{method:'POST',headers:{'Content-Type':'application/json','X-Korval-Bridge':t},body:JSON.stringify({commande:c,args:a||{}})}).then(function(r){if(!r.ok)throw 'Pont hôte indisponible ('+r.status+')';return r.json();}).then(function(j){if(j.ok)return j.resultat;throw j.erreur;});}var p=Object.freeze({invoke:invoke});window.korvalHote=p;window.__korvalHote=p;})();</script>\n`;
}

function page() {
  const html = readFileSync(join(dist, 'index.html'), 'utf8');
  // As SiteLocal.java does in the APK: the plug-in's script first in <head>.
  if (mobile) return html.replace('<head>', '<head><script src="/__korval/natif.js"></script>');
  return html.replace('</head>', pontBureau() + '</head>');
}

// The same order as the desktop host and the APK (CheminsSite.java).
function fichier(chemin) {
  let p;
  try {
    p = normalize(decodeURIComponent(chemin));
  } catch {
    return null;
  }
  if (p.includes('..')) return null;
  const candidats = p.endsWith('/') ? [p + 'index.html'] : [p, p + '.html', p + '/index.html'];
  for (const c of candidats) {
    const f = join(dist, c);
    if (c !== '/index.html' && existsSync(f) && statSync(f).isFile()) return { f, type: types[extname(c)] };
  }
  return { page: true };
}

function lireCorps(req) {
  return new Promise((ok) => {
    const morceaux = [];
    req.on('data', (d) => morceaux.push(d));
    req.on('end', () => ok(Buffer.concat(morceaux).toString('utf8')));
  });
}

const http = createServer(async (req, res) => {
  const url = new URL(req.url, 'http://127.0.0.1');
  const entetes = { 'Content-Security-Policy': politique, 'Cache-Control': 'no-store', 'X-Content-Type-Options': 'nosniff' };
  if (req.method === 'POST' && url.pathname === '/__hote/invoke') {
    if (req.headers['x-korval-bridge'] !== jeton) {
      res.writeHead(403, { 'Content-Type': 'application/json' });
      return res.end('{"ok":false,"erreur":"Accès refusé."}');
    }
    let demande;
    try {
      demande = JSON.parse(await lireCorps(req));
    } catch {
      demande = {};
    }
    const r = await appeler(demande.commande, demande.args);
    delete r.id;
    res.writeHead(200, { ...entetes, 'Content-Type': 'application/json; charset=utf-8' });
    return res.end(JSON.stringify(r));
  }
  if (mobile && url.pathname === '/__korval/natif.js') {
    res.writeHead(200, { ...entetes, 'Content-Type': 'text/javascript; charset=utf-8' });
    return res.end(readFileSync(join(racine, 'android/assets/korval-natif.js')));
  }
  const f = fichier(url.pathname);
  if (!f) {
    res.writeHead(404, entetes);
    return res.end('Introuvable');
  }
  if (f.page) {
    res.writeHead(200, { ...entetes, 'Content-Type': 'text/html; charset=utf-8' });
    return res.end(page());
  }
  res.writeHead(200, { ...entetes, 'Content-Type': f.type ?? 'application/octet-stream' });
  res.end(readFileSync(f.f));
});

let arretDemande = false;
function arreter() {
  if (arretDemande) return;
  arretDemande = true;
  http.close();
  // Closing the pipe is how the application stops its server: it writes its state and ends.
  enfant.stdin.end();
  const garde = setTimeout(() => enfant.kill('SIGKILL'), 15_000);
  enfant.on('exit', () => {
    clearTimeout(garde);
    process.exit(0);
  });
}
process.on('SIGTERM', arreter);
process.on('SIGINT', arreter);

const annonce = await estPret.catch((e) => {
  console.error(e.message);
  process.exit(1);
});
console.error(`Serveur arm64 ${annonce.version} prêt en ${Number((process.hrtime.bigint() - debut) / 1_000_000n)} ms (qemu)`);
http.listen(portDemande, '127.0.0.1', () => {
  console.log(`Jeton: ${jeton}`);
  console.log(`Interface: http://127.0.0.1:${http.address().port}/`);
});
