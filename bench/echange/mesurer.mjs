// Exchange cycle benchmark (echange.mjs): N records (default 5,000) spread over the five module tables, CYCLES
// cycles per series (default 15). DETAIL=1 also prints each change cycle's steps. Loopback only.
//   node bench/echange/mesurer.mjs [N] [cycles]
import { mesurerEchange } from './echange.mjs';

const resultat = await mesurerEchange({
  n: Number(process.argv[2] ?? 5000),
  cycles: Number(process.argv[3] ?? 15),
  detail: Boolean(process.env.DETAIL),
});
const { detail, ...figures } = resultat;
if (detail) console.log(JSON.stringify(detail));
console.log(JSON.stringify(figures, null, 2));
