// The phone table: three computed columns with short headers, a totals row under the amounts, and a "⋮" button
// per row that opens the action sheet. Tapping a cell opens the record.
import { useMemo } from 'react';
import { cleAffichage } from '../../data/modele/cleAffichage';
import { BadgeExemple, BadgeStatut } from '../Badge';
import { texteCellule } from '../fiche/affichage';
import type { Espace } from '../useEspace';
import { CaseLigne, CaseToutSelectionner } from './Selection';
import { alignementColonne, clesIdentiteTelephone, colonnesTelephone, enteteCourt, ligneTotaux } from './telephone';
import { enAlerte, texteAvecUnite } from './alerte';
import { activableAuClavier } from './clavier';
import { MarqueAlerte } from './MarqueAlerte';
import { basculerTri } from './tri';
import { useFenetre } from './useFenetre';

export function TableTelephone({ e, devise }: { e: Espace; devise: string }) {
  const { def } = e;
  const cles = useMemo(() => colonnesTelephone(def), [def]);
  const identite = clesIdentiteTelephone(def).map((cle) => ({ cle, champ: def.champs.find((c) => c.cle === cle) }));
  const { corps, fenetre } = useFenetre(e.lignes);
  const colonnes = cles.map((cle) => ({ cle, champ: def.champs.find((c) => c.cle === cle) }));
  // Scrolling renders the table again: the totals are summed when the list changes, not at every frame.
  const totaux = useMemo(() => ligneTotaux(e.visibles, cles, def.champs, devise), [e.visibles, cles, def.champs, devise]);
  return (
    <div className="korval-table-cadre">
      <table className="korval-table korval-table-telephone" data-testid={`liste-${def.id}`} aria-busy={e.rechercheEnCours || undefined}>
        <thead>
          <tr>
            <th className="korval-col-selection">
              <CaseToutSelectionner visibles={e.visibles} selection={e.selection} setSelection={e.setSelection} />
            </th>
            {colonnes.map(({ cle, champ }) => (
              <th
                key={cle}
                className={`korval-align-${alignementColonne(champ)}`}
                onClick={() => e.setTri(basculerTri(e.tri, cle))}
                {...activableAuClavier(() => e.setTri(basculerTri(e.tri, cle)))}
              >
                {enteteCourt(champ?.libelle ?? cle) + (e.tri.colonne === cle ? (e.tri.sens === 'asc' ? ' ▲' : ' ▼') : '')}
              </th>
            ))}
            <th aria-label="Actions" />
          </tr>
        </thead>
        <tbody ref={corps}>
          {fenetre.avant > 0 && <tr className="korval-espaceur" aria-hidden="true" style={{ height: fenetre.avant }} />}
          {e.lignes.slice(fenetre.debut, fenetre.fin).map((f) => (
            <tr key={f.id} data-id={f.id} className={enAlerte(def, f) ? 'korval-ligne-alerte' : undefined}>
              <td className="korval-col-selection">
                <CaseLigne fiche={f} selection={e.selection} setSelection={e.setSelection} />
              </td>
              {colonnes.map(({ cle, champ }, i) => (
                <td
                  key={cle}
                  className={`korval-align-${alignementColonne(champ)}${i === 0 ? ' korval-cellule-identite' : ''}${champ?.type === 'statut' ? ' korval-cellule-statut' : ''}`}
                  onClick={() => e.ouvrirFiche(f)}
                >
                  {i === 0 && f.est_exemple === true && <BadgeExemple court />}
                  {champ?.type === 'statut' ? (
                    <BadgeStatut valeur={f[cle]} />
                  ) : (
                    texteAvecUnite(def, cle, f, texteCellule(champ, f[cle], devise))
                  )}
                  {/* Under the reference, which is always on screen: the status column stays as narrow as it was. */}
                  {i === 0 && <MarqueAlerte def={def} fiche={f} bloc />}
                  {i === 0 && identite.length > 0 && (
                    <span className="korval-identite-telephone" data-testid="identite-ligne">
                      {identite
                        .map((x) => texteCellule(x.champ, f[x.cle], devise))
                        .filter((t) => t !== '' && t !== '—')
                        .join(' · ')}
                    </span>
                  )}
                </td>
              ))}
              <td>
                <button
                  type="button"
                  className="korval-bouton-icone"
                  data-testid={`btn-actions-ligne-${def.id}`}
                  aria-label={`Actions pour ${cleAffichage(f)}`}
                  onClick={() => e.setMenuLigne(f)}
                >
                  ⋮
                </button>
              </td>
            </tr>
          ))}
          {fenetre.apres > 0 && <tr className="korval-espaceur" aria-hidden="true" style={{ height: fenetre.apres }} />}
          {totaux && (
            <tr className="korval-ligne-totaux" data-testid={`ligne-totaux-${def.id}`}>
              <td />
              {colonnes.map(({ cle, champ }, i) => (
                <td key={cle} className={`korval-align-${alignementColonne(champ)}`}>
                  {i === 0 ? totaux.libelle : (totaux.sommes[cle] ?? '')}
                </td>
              ))}
              <td />
            </tr>
          )}
        </tbody>
      </table>
    </div>
  );
}
