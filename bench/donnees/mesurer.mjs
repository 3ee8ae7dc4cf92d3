// Store benchmark in Debian's Chromium: saves through enregistrerFiche up to N records (default 10,000), then
// full-table reads, saves against the full table, counts and a journal verification. Loopback only.
//   node bench/donnees/mesurer.mjs [N]
import { fileURLToPath } from 'node:url';
import { executerBanc } from '../commun/banc-navigateur.mjs';

const n = Number(process.argv[2] ?? 10000);
const resultat = await executerBanc(fileURLToPath(new URL('.', import.meta.url)), 'donnees', [n]);
console.log(JSON.stringify(resultat, null, 2));
