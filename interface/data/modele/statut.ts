// Colour of a status badge, found from fragments of the lower-cased status text; first matching group wins.
export type CouleurStatut = 'vert' | 'orange' | 'rouge' | 'gris' | 'neutre';

const GROUPES: readonly (readonly [CouleurStatut, readonly string[]])[] = [
  ['vert', ['pay', 'valid', 'term', 'actif', 'service', 'confirm']],
  ['orange', ['attent', 'cours', 'bas', 'planif', 'garage', 'suivi']],
  ['rouge', ['annul', 'rejet', 'retard', 'suspend']],
  ['gris', ['archiv']],
];

export function couleurStatut(statut: unknown): CouleurStatut {
  const t = String(statut ?? '').toLowerCase();
  for (const [couleur, fragments] of GROUPES) if (fragments.some((f) => t.includes(f))) return couleur;
  return 'neutre';
}
