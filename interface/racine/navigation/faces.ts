export type Face = 'chargement' | 'rejoindre' | 'installation' | 'connexion' | 'shell';

export interface EtatFace {
  pret: boolean;
  collaborateur: boolean;
  compteCourant: boolean;
  verrouille: boolean;
}

/** Evaluated on every render; the first matching face wins. */
export function choisirFace(e: EtatFace): Face {
  if (!e.pret) return 'chargement';
  if (e.collaborateur && !e.compteCourant) return 'rejoindre';
  if (!e.compteCourant) return 'installation';
  if (e.verrouille && !e.collaborateur) return 'connexion';
  return 'shell';
}
