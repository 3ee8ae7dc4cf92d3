// Staff browser benchmark (collaborateur.mjs): N records (default 2,000) spread over the five module tables, ROUNDS
// saved changes (default 20); MODE travailleurs | sans-travailleurs, SAISIE instantanee | humaine. Loopback only.
//   node bench/collaborateur/mesurer.mjs [N] [ROUNDS] [MODE] [SAISIE]
import { mesurerCollaborateur } from './collaborateur.mjs';

const resultat = await mesurerCollaborateur({
  n: Number(process.argv[2] ?? 2000),
  tours: Number(process.argv[3] ?? 20),
  mode: process.argv[4] ?? 'travailleurs',
  saisie: process.argv[5] ?? 'instantanee',
});
console.log(JSON.stringify(resultat, null, 2));
