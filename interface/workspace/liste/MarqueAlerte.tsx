import type { DefinitionModule, Valeurs } from '../../data/modele/types';
import { enAlerte, TEXTE_ALERTE } from './alerte';

/** The mark of a record in alert, beside its status, wherever the record is shown. */
export function MarqueAlerte({ def, fiche }: { def: DefinitionModule; fiche: Valeurs }) {
  if (!enAlerte(def, fiche)) return null;
  return (
    <span className="korval-marque-alerte" data-testid="marque-alerte">
      {TEXTE_ALERTE}
    </span>
  );
}
