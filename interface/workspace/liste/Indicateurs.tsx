import { afficherIndicateur, type ValeurIndicateur } from '../../data/modele/indicateurs';
import type { DefinitionModule } from '../../data/modele/types';

interface Props {
  def: DefinitionModule;
  /** Figures over the visible list: they follow the search and the status filter. */
  valeurs: readonly ValeurIndicateur[];
  devise: string;
  /** Applies the status filter: the indicator that counts the records in alert shows them when clicked. */
  filtrer?(statut: string): void;
}

export function Indicateurs({ def, valeurs, devise, filtrer }: Props) {
  const alerte = def.alerte;
  return (
    <div className="korval-indicateurs">
      {valeurs.map((ind) => {
        const contenu = (
          <>
            <span className="korval-indicateur-libelle">{ind.libelle}</span>
            <strong className="korval-indicateur-valeur">{afficherIndicateur(ind, devise)}</strong>
          </>
        );
        if (alerte && filtrer && ind.libelle === alerte.indicateur)
          return (
            <button
              key={ind.libelle}
              type="button"
              className="korval-indicateur korval-indicateur-actif"
              data-testid={`indicateur-${def.id}`}
              title={`Afficher les articles « ${alerte.statut} »`}
              onClick={() => filtrer(alerte.statut)}
            >
              {contenu}
            </button>
          );
        return (
          <div key={ind.libelle} className="korval-indicateur" data-testid={`indicateur-${def.id}`}>
            {contenu}
          </div>
        );
      })}
    </div>
  );
}
