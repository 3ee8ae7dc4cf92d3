// Scale benchmark: for each size, a caterer's business of that many records (bench/commun/fiches.ts) measured by
// the existing benches, one after the other, and gathered in one table. Progress goes to stderr; the figures of
// each measure are written to the output file as soon as they are known, so a long run can be followed and a run
// cut short keeps what it measured. Run it through run.sh (a private network namespace). Loopback only.
//   node bench/echelle/mesurer.mjs [taille...]         (default 1000 10000 100000)
// ECHELLE_ESSAIS: runs per dashboard, event file and planning series (default 10); ECHELLE_CYCLES: exchange cycles
// per series (default 8); ECHELLE_TOURS: staff changes timed after the join (default 3); ECHELLE_SORTIE: the output
// folder (default bench/echelle/sortie); ECHELLE_MESURES: a comma-separated subset of the measures below.
import { execFileSync } from 'node:child_process';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { mesurerCollaborateur } from '../collaborateur/collaborateur.mjs';
import { executerBanc } from '../commun/banc-navigateur.mjs';
import { chargerFiches } from '../commun/fiches-node.mjs';
import { mesurerEchange } from '../echange/echange.mjs';
import { tableauEchelle } from './tableau.mjs';

const ici = (chemin) => fileURLToPath(new URL(chemin, import.meta.url));
const tailles = process.argv.slice(2).map(Number);
if (!tailles.length) tailles.push(1000, 10000, 100000);
const ESSAIS = Number(process.env.ECHELLE_ESSAIS ?? 10);
const CYCLES = Number(process.env.ECHELLE_CYCLES ?? 8);
const TOURS = Number(process.env.ECHELLE_TOURS ?? 3);
const SORTIE = process.env.ECHELLE_SORTIE ?? ici('./sortie');
/** The list opened and searched: the cash lines, with the kitchen runs the largest module of a business. */
const MODULE_LISTE = 'module5';

const { entreprise } = await chargerFiches();

/** Each measure: the bench it drives, with a business of n records. */
const MESURES = {
  liste: (n) => executerBanc(ici('../espace/'), 'espace', [n, 'comite 12', { repartition: 'entreprise', module: MODULE_LISTE }]),
  tableau: (n) => executerBanc(ici('../tableau/'), 'tableau', [n, ESSAIS, 'entreprise']),
  dossier: (n) => executerBanc(ici('../dossier/'), 'dossier', [n, ESSAIS, 'entreprise']),
  echange: (n) => mesurerEchange({ n, cycles: CYCLES, tables: entreprise(n), detail: true }),
  sauvegarde: (n) => executerBanc(ici('../sauvegarde/'), 'sauvegarde', [n, { repartition: 'entreprise', etapes: false }]),
  collaborateur: (n) => mesurerCollaborateur({ n, tours: TOURS, tables: entreprise(n) }),
};
const choisies = process.env.ECHELLE_MESURES?.split(',') ?? Object.keys(MESURES);

const charge = () => execFileSync('uptime', { encoding: 'utf8' }).trim();
const journal = (texte) => process.stderr.write(`[${new Date().toISOString().slice(11, 19)}] ${texte}\n`);

mkdirSync(SORTIE, { recursive: true });
const fichier = join(SORTIE, 'resultats.json');
/** Earlier figures are kept: a run of one size or one measure adds to the others. */
let resultats = {};
try {
  resultats = JSON.parse(readFileSync(fichier, 'utf8'));
} catch {
  resultats = {};
}
const ecrire = () => writeFileSync(fichier, JSON.stringify(resultats, null, 2) + '\n');

for (const n of tailles) {
  resultats[n] ??= {};
  resultats[n].repartition = Object.fromEntries(Object.entries(entreprise(n)).map(([t, f]) => [t, f.length]));
  for (const nom of choisies) {
    const avant = charge();
    journal(`${n} fiches · ${nom} · ${avant}`);
    const debut = Date.now();
    try {
      resultats[n][nom] = {
        ...(await MESURES[nom](n)),
        charge_avant: avant,
        charge_apres: charge(),
        duree_s: Math.round((Date.now() - debut) / 1000),
      };
      journal(`${n} fiches · ${nom} : fait en ${resultats[n][nom].duree_s} s`);
    } catch (e) {
      resultats[n][nom] = {
        erreur: String(e?.message ?? e).slice(0, 2000),
        charge_avant: avant,
        duree_s: Math.round((Date.now() - debut) / 1000),
      };
      journal(`${n} fiches · ${nom} : échec après ${resultats[n][nom].duree_s} s : ${resultats[n][nom].erreur.split('\n')[0]}`);
    }
    ecrire();
  }
}
const tableau = tableauEchelle(resultats);
writeFileSync(join(SORTIE, 'tableau.md'), tableau);
console.log(tableau);
