// Script PBKDF2-HMAC-SHA-256 as the staff page runs it without WebCrypto: the interface's own core against
// @noble/hashes (what the page used before), with node's native PBKDF2 as the floor. Prints CPU milliseconds
// (user time, so other work on the machine counts less) per derivation, median of ROUNDS, at ITERATIONS iterations, and checks the three agree.
//   node bench/derivation/mesurer.mjs [ITERATIONS] [ROUNDS]
import { pbkdf2Sync } from 'node:crypto';
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { build } from 'rolldown';
import { pbkdf2 } from '@noble/hashes/pbkdf2.js';
import { sha256 } from '@noble/hashes/sha2.js';

const ITERATIONS = Number(process.argv[2] ?? 600_000);
const TOURS = Number(process.argv[3] ?? 5);

// Node runs plain JavaScript: the TypeScript core is bundled once into a throw-away folder.
const dossier = await mkdtemp(join(tmpdir(), 'korval-banc-derivation-'));
let pbkdf2Sha256;
try {
  const entree = fileURLToPath(new URL('../../interface/access/pbkdf2.ts', import.meta.url));
  await build({ input: entree, output: { dir: dossier, format: 'esm', entryFileNames: 'pbkdf2.mjs' }, logLevel: 'silent' });
  ({ pbkdf2Sha256 } = await import(pathToFileURL(join(dossier, 'pbkdf2.mjs')).href));
} finally {
  await rm(dossier, { recursive: true, force: true });
}

const cle = new TextEncoder().encode('112233');
const sel = Uint8Array.from({ length: 16 }, (_, i) => i * 17);
const hex = (o) => Buffer.from(o).toString('hex');
const mediane = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];

function chronometrer(f) {
  const temps = [];
  let r;
  for (let i = 0; i < TOURS; i++) {
    const debut = process.cpuUsage();
    r = f();
    temps.push(process.cpuUsage(debut).user / 1000);
  }
  return { ms: Math.round(mediane(temps)), hex: hex(r) };
}

const natif = chronometrer(() => pbkdf2Sync(cle, sel, ITERATIONS, 32, 'sha256'));
const noble = chronometrer(() => pbkdf2(sha256, cle, sel, { c: ITERATIONS, dkLen: 32 }));
const interface_ = chronometrer(() => pbkdf2Sha256(cle, sel, ITERATIONS));
if (noble.hex !== natif.hex || interface_.hex !== natif.hex) throw new Error('Les dérivations diffèrent');
console.log(
  JSON.stringify(
    {
      iterations: ITERATIONS,
      tours: TOURS,
      natif_ms: natif.ms,
      noble_ms: noble.ms,
      interface_ms: interface_.ms,
      gain_sur_noble: Math.round((noble.ms / interface_.ms) * 100) / 100,
    },
    null,
    2,
  ),
);
