import type { DefinitionModule, Valeurs } from '../../data/modele/types';
import { enAlerte, TEXTE_ALERTE } from './alerte';

/** The mark of a record in alert, beside its status, wherever the record is shown. */
export function MarqueAlerte({ def, fiche, bloc }: { def: DefinitionModule; fiche: Valeurs; /** On a line of its own. */ bloc?: boolean }) {
  if (!enAlerte(def, fiche)) return null;
  return (
    <span className={bloc ? 'korval-marque-alerte korval-marque-bloc' : 'korval-marque-alerte'} data-testid="marque-alerte">
      {TEXTE_ALERTE}
    </span>
  );
}
