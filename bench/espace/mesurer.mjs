// Record workspace benchmark in Debian's Chromium: N events in the real store, the real list opened, then a search
// typed and erased one key at a time. Loopback only.
//   node bench/espace/mesurer.mjs [N] [requete]
import { fileURLToPath } from 'node:url';
import { executerBanc } from '../commun/banc-navigateur.mjs';

const n = Number(process.argv[2] ?? 10000);
const requete = process.argv[3] ?? 'comite 12';
const resultat = await executerBanc(fileURLToPath(new URL('.', import.meta.url)), 'espace', [n, requete]);
console.log(JSON.stringify(resultat, null, 2));
