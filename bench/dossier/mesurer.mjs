// Event file and planning benchmark in Debian's Chromium: N records spread over modules 1, 2, 4 and 5 in the real
// store, then the event file opened and the planning's month drawn, each many times. Loopback only.
//   node bench/dossier/mesurer.mjs [N] [essais]
import { fileURLToPath } from 'node:url';
import { executerBanc } from '../commun/banc-navigateur.mjs';

const n = Number(process.argv[2] ?? 10000);
const essais = Number(process.argv[3] ?? 20);
const resultat = await executerBanc(fileURLToPath(new URL('.', import.meta.url)), 'dossier', [n, essais]);
console.log(JSON.stringify(resultat, null, 2));
