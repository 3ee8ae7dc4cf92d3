import { useMemo } from 'react';
import { afficherIndicateur, evaluerIndicateurs } from '../../data/modele/indicateurs';
import type { DefinitionModule, Valeurs } from '../../data/modele/types';

/** Figures over the visible list: they follow the search and the status filter. */
export function Indicateurs({ def, visibles, devise }: { def: DefinitionModule; visibles: readonly Valeurs[]; devise: string }) {
  const valeurs = useMemo(() => evaluerIndicateurs(def, visibles), [def, visibles]);
  return (
    <div className="korval-indicateurs">
      {valeurs.map((ind) => (
        <div key={ind.libelle} className="korval-indicateur" data-testid={`indicateur-${def.id}`}>
          <span className="korval-indicateur-libelle">{ind.libelle}</span>
          <strong className="korval-indicateur-valeur">{afficherIndicateur(ind, devise)}</strong>
        </div>
      ))}
    </div>
  );
}
