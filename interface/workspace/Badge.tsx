import { couleurStatut } from '../data/modele/statut';

export function BadgeStatut({ valeur }: { valeur: unknown }) {
  const t = String(valeur ?? '');
  if (t === '') return null;
  return <span className={`korval-badge korval-badge-${couleurStatut(t)}`}>{t}</span>;
}

export function BadgeExemple({ court = false }: { court?: boolean }) {
  return <span className="korval-badge korval-badge-exemple">{court ? 'EX' : 'EXEMPLE'}</span>;
}
