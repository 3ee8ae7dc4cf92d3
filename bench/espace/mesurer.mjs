// Record workspace benchmark in Debian's Chromium: N events in the real store, the real list opened cold, kept and
// after one change, then a search typed and erased one key at a time. Loopback only.
//   node bench/espace/mesurer.mjs [N] [requete]
//   node bench/espace/mesurer.mjs --etapes [N]     (where a cold opening's time goes, step by step)
import { fileURLToPath } from 'node:url';
import { executerBanc } from '../commun/banc-navigateur.mjs';

const dossier = fileURLToPath(new URL('.', import.meta.url));
const etapes = process.argv[2] === '--etapes';
const args = process.argv.slice(etapes ? 3 : 2);
const n = Number(args[0] ?? 10000);
const resultat = etapes
  ? await executerBanc(dossier, 'espace', [n], 'decomposer')
  : await executerBanc(dossier, 'espace', [n, args[1] ?? 'comite 12']);
console.log(JSON.stringify(resultat, null, 2));
