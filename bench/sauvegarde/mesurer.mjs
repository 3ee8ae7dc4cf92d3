// Backup benchmark in Debian's Chromium: export and restore of N records (default 10,000) through the real path.
// Loopback only.
//   node bench/sauvegarde/mesurer.mjs [N]
import { fileURLToPath } from 'node:url';
import { executerBanc } from '../commun/banc-navigateur.mjs';

const n = Number(process.argv[2] ?? 10000);
const resultat = await executerBanc(fileURLToPath(new URL('.', import.meta.url)), 'sauvegarde', [n]);
console.log(JSON.stringify(resultat, null, 2));
