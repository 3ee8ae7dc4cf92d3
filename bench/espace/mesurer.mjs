// Record workspace benchmark in Debian's Chromium: N events in the real store, the real list opened cold, kept and
// after one change, then a search typed and erased one key at a time. Loopback only.
//   node bench/espace/mesurer.mjs [N] [requete]
//   node bench/espace/mesurer.mjs --etapes [N]     (where a cold opening's time goes, step by step)
//   node bench/espace/mesurer.mjs --frappes [N] [requete] [module]   (a keystroke's search and figures alone)
// With a module (module1…module5), the page holds a business of N records over the five modules and opens that
// module's list, as the scale benchmark does.
import { fileURLToPath } from 'node:url';
import { executerBanc } from '../commun/banc-navigateur.mjs';

const dossier = fileURLToPath(new URL('.', import.meta.url));
const etapes = process.argv[2] === '--etapes';
const frappes = process.argv[2] === '--frappes';
const args = process.argv.slice(etapes || frappes ? 3 : 2);
const n = Number(args[0] ?? 10000);
const options = args[2] ? { repartition: 'entreprise', module: args[2] } : {};
const resultat = etapes
  ? await executerBanc(dossier, 'espace', [n], 'decomposer')
  : await executerBanc(dossier, 'espace', [n, args[1] ?? 'comite 12', options], frappes ? 'decomposerFrappes' : 'lancer');
console.log(JSON.stringify(resultat, null, 2));
