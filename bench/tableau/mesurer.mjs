// Dashboard benchmark in Debian's Chromium: N records spread over the five modules in the real store, then the
// dashboard's day-to-day parts mounted many times. Loopback only.
//   node bench/tableau/mesurer.mjs [N] [essais]
import { fileURLToPath } from 'node:url';
import { executerBanc } from '../commun/banc-navigateur.mjs';

const n = Number(process.argv[2] ?? 10000);
const essais = Number(process.argv[3] ?? 20);
const resultat = await executerBanc(fileURLToPath(new URL('.', import.meta.url)), 'tableau', [n, essais]);
console.log(JSON.stringify(resultat, null, 2));
