// The scale table: the figures of each size side by side, and the goal at 100,000 records beside them. A figure
// with a p95 is held to its goal by the p95, otherwise by its median.

const ms = (v) => (v === undefined || v === null ? undefined : Math.round(v));
const serie = (s) => s && { mediane: ms(s.mediane_ms ?? s.ms_mediane), p95: ms(s.p95_ms ?? s.ms_p95) };
const seul = (v) => v !== undefined && { mediane: ms(v) };

/** [what, measure it comes from, figures from that measure's result, goal in ms at 100,000 (none: no goal)] */
const LIGNES = [
  ['Largest list (cash lines) opened, kept', 'liste', (r) => seul(r.ouverture_ms_mediane), 1000],
  ['… after one of its records was saved', 'liste', (r) => seul(r.ouverture_apres_modification_ms_mediane), 1000],
  ['… cold (database opened afresh)', 'liste', (r) => seul(r.ouverture_froide_ms_mediane), 1000],
  ['Search keystroke to repaint', 'liste', (r) => ({ mediane: r.frappe_ms_mediane, p95: r.frappe_ms_p95 }), 50],
  ['Dashboard after sign-in (read ahead, prepared)', 'tableau', (r) => serie(r.apres_comptages?.douze_mois_compris), 300],
  ['… signed in before its figures were prepared', 'tableau', (r) => serie(r.sans_preparation?.douze_mois_compris), 300],
  ['… signed in as the read ahead starts', 'tableau', (r) => serie(r.pendant_lecture_anticipee?.douze_mois_compris), 300],
  ['Dashboard shown again, nothing changed', 'tableau', (r) => serie(r.de_nouveau?.douze_mois_compris), 300],
  ['Dashboard after a save', 'tableau', (r) => serie(r.apres_enregistrement?.douze_mois_compris), 300],
  ['Dashboard, nothing kept', 'tableau', (r) => serie(r.sans_tables_gardees?.douze_mois_compris), 300],
  ['Event file from the dashboard', 'dossier', (r) => serie(r.dossier_depuis_accueil), 300],
  ['Event file after a save', 'dossier', (r) => serie(r.dossier_ouverture), 300],
  ['Event file, first opening', 'dossier', (r) => serie(r.dossier_premiere_ouverture), 300],
  ['Planning (month) from the dashboard', 'dossier', (r) => serie(r.planning_mois_depuis_accueil), 300],
  ['Planning after a save', 'dossier', (r) => serie(r.planning_mois), 300],
  ['Planning, first opening', 'dossier', (r) => serie(r.planning_mois_premiere_ouverture), 300],
  ['Exchange cycle applying one staff change', 'echange', (r) => serie(r.une_fiche_collaborateur_par_cycle), 100],
  ['Exchange cycle with nothing to apply', 'echange', (r) => serie(r.sans_changement), 100],
  ['Backup (export, derivation included)', 'sauvegarde', (r) => seul(r.export_ms)],
  ['Restore (derivation included)', 'sauvegarde', (r) => seul(r.restauration_ms)],
  ['Staff join to first list (4× slower CPU)', 'collaborateur', (r) => seul(r.join_ms)],
  ['… of which sign-in tap to first list', 'collaborateur', (r) => seul(r.dont_connexion_a_liste_ms)],
];

const nombre = (v) => v.toLocaleString('en-GB');
const cellule = (f) => {
  if (!f || f.mediane === undefined) return '—';
  return f.p95 === undefined ? `${nombre(f.mediane)}` : `${nombre(f.mediane)} / ${nombre(f.p95)}`;
};

/** The markdown table of `resultats` ({ [size]: { [measure]: result } }), in ms, "median / p95" where both exist. */
export function tableauEchelle(resultats) {
  const tailles = Object.keys(resultats)
    .map(Number)
    .sort((a, b) => a - b);
  const lignes = [
    `| What (ms, median / p95) | ${tailles.map(nombre).join(' | ')} | Goal at 100,000 | Met |`,
    `|---|${tailles.map(() => '---:').join('|')}|---|---|`,
  ];
  const erreurs = new Set();
  for (const [quoi, mesure, figures, objectif] of LIGNES) {
    const cellules = tailles.map((n) => {
      const r = resultats[n][mesure];
      if (!r) return 'not run';
      if (r.erreur) {
        erreurs.add(`${nombre(n)}, ${mesure}: ${r.erreur.split('\n')[0]}`);
        return 'failed';
      }
      return cellule(figures(r));
    });
    const r100 = resultats[100000]?.[mesure];
    const f100 = r100 && !r100.erreur ? figures(r100) : undefined;
    const tenu = f100?.p95 ?? f100?.mediane;
    const verdict = objectif === undefined ? '' : tenu === undefined ? '?' : tenu <= objectif ? 'yes' : '**no**';
    lignes.push(`| ${quoi} | ${cellules.join(' | ')} | ${objectif === undefined ? '—' : `≤ ${nombre(objectif)}`} | ${verdict} |`);
  }
  const charges = tailles.map((n) => {
    const une = Object.values(resultats[n])
      .map((r) => r?.charge_avant && Number(/load average: ([\d.]+)/.exec(r.charge_avant)?.[1]))
      .filter((v) => v !== undefined && !Number.isNaN(v));
    return une.length ? `${Math.min(...une)}–${Math.max(...une)}` : '—';
  });
  lignes.push(`| Load average (1 min) before each measure | ${charges.join(' | ')} | | |`);
  return lignes.join('\n') + '\n' + (erreurs.size ? `\nFailed:\n${[...erreurs].map((e) => `- ${e}`).join('\n')}\n` : '');
}
