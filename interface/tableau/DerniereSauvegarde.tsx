// The dashboard's line on backups: when and where the last one went, a warning once it is too old, and a failure
// said plainly. The root words them; this only lays them out.
import './derniereSauvegarde.css';

export interface LigneSauvegarde {
  /** "Dernière sauvegarde : …" */
  texte: string;
  /** The warning after 7 days without a backup, "" when recent. */
  retard: string;
  /** The last failure's sentence, "" when none. */
  echec: string;
}

export function DerniereSauvegarde({ ligne }: { ligne: LigneSauvegarde }) {
  return (
    <div
      className={`korval-tableau-sauvegarde${ligne.retard || ligne.echec ? ' korval-tableau-sauvegarde-alerte' : ''}`}
      data-testid="derniere-sauvegarde-tableau"
    >
      <p>{ligne.texte}</p>
      {ligne.retard && <p data-testid="retard-sauvegarde-tableau">{ligne.retard}</p>}
      {ligne.echec && <p role="alert">{ligne.echec}</p>}
    </div>
  );
}
