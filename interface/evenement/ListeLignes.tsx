// One kind of linked line (kitchen, missions, cash): each row opens the record's own sheet. Excluded lines stay in
// the list, dimmed, with the reason they are not summed.
import type { Fiche } from '../data/modele/types';
import { BadgeExemple, BadgeStatut } from '../workspace/Badge';
import { detailLigne, montantLigne } from './bilan';
import type { LigneDossier } from './rentabilite';

interface Props {
  titre: string;
  lignes: readonly LigneDossier[];
  devise: string;
  moduleId: string;
  ouvrir(moduleId: string, f: Fiche): void;
  testid: string;
}

export function ListeLignes({ titre, lignes, devise, moduleId, ouvrir, testid }: Props) {
  return (
    <>
      <h3 className="korval-dossier-titre">
        {titre} <span className="korval-badge">{lignes.length}</span>
      </h3>
      {lignes.length === 0 ? (
        <p className="korval-message">Aucune ligne rattachée.</p>
      ) : (
        <ul className="korval-lignes-dossier" data-testid={testid}>
          {lignes.map((l) => (
            <li key={l.fiche.id}>
              <button
                type="button"
                className={l.exclusion ? 'korval-ligne-dossier korval-ligne-exclue' : 'korval-ligne-dossier'}
                onClick={() => ouvrir(moduleId, l.fiche)}
                title="Ouvrir la fiche"
              >
                <span className="korval-ligne-dossier-titre">
                  <b>{l.reference || '—'}</b> {l.libelle}
                </span>
                <span className="korval-ligne-dossier-detail">
                  {detailLigne({ ...l, statut: '', date: l.date })}
                  <BadgeStatut valeur={l.statut} />
                  {l.fiche.est_exemple === true && <BadgeExemple court />}
                </span>
                <span className="korval-ligne-dossier-montant">{montantLigne(l, devise)}</span>
              </button>
            </li>
          ))}
        </ul>
      )}
    </>
  );
}
