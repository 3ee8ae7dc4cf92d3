// The wide-screen table: a selection column, the first six list columns under their full labels, and the row
// actions. Clicking elsewhere in a row does nothing, so a stray click never leaves the list.
import { BadgeExemple, BadgeStatut } from '../Badge.tsx';
import { texteCellule } from '../fiche/affichage.ts';
import type { Espace } from '../useEspace.ts';
import { basculerTri } from './tri.ts';
import { useFenetre } from './useFenetre.ts';
import { CaseLigne, CaseToutSelectionner } from './Selection.tsx';
import { alignementColonne } from './telephone.ts';

export function TableLarge({ e, devise }: { e: Espace; devise: string }) {
  const { def } = e;
  const { corps, fenetre } = useFenetre(e.visibles.length);
  const colonnes = def.colonnes.slice(0, 6).map((cle) => ({ cle, champ: def.champs.find((c) => c.cle === cle) }));
  return (
    <div className="korval-table-cadre">
      <table className="korval-table" data-testid={`liste-${def.id}`}>
        <thead>
          <tr>
            <th className="korval-col-selection">
              <CaseToutSelectionner visibles={e.visibles} selection={e.selection} setSelection={e.setSelection} />
            </th>
            {colonnes.map(({ cle, champ }) => (
              <th
                key={cle}
                title="Cliquer pour trier"
                aria-sort={e.tri.colonne === cle ? (e.tri.sens === 'asc' ? 'ascending' : 'descending') : undefined}
                onClick={() => e.setTri(basculerTri(e.tri, cle))}
              >
                {(champ?.libelle ?? cle) + (e.tri.colonne === cle ? (e.tri.sens === 'asc' ? ' [A-Z]' : ' [Z-A]') : '')}
              </th>
            ))}
            <th>Actions</th>
          </tr>
        </thead>
        <tbody ref={corps}>
          {fenetre.avant > 0 && <tr className="korval-espaceur" aria-hidden="true" style={{ height: fenetre.avant }} />}
          {e.visibles.slice(fenetre.debut, fenetre.fin).map((f) => (
            <tr key={f.id} data-id={f.id}>
              <td className="korval-col-selection">
                <CaseLigne fiche={f} selection={e.selection} setSelection={e.setSelection} />
              </td>
              {colonnes.map(({ cle, champ }, i) => (
                <td key={cle} className={`korval-align-${alignementColonne(champ)}`}>
                  {i === 0 && f.est_exemple === true && <BadgeExemple />}
                  {champ?.type === 'statut' ? <BadgeStatut valeur={f[cle]} /> : texteCellule(champ, f[cle], devise)}
                </td>
              ))}
              <td className="korval-actions-ligne">
                <button type="button" onClick={() => e.ouvrirFiche(f)}>
                  Ouvrir
                </button>
                {e.droits.peutEcrire && (
                  <button type="button" aria-label="Modifier" title="Modifier" onClick={() => e.modifier(f)}>
                    ✎
                  </button>
                )}
              </td>
            </tr>
          ))}
          {fenetre.apres > 0 && <tr className="korval-espaceur" aria-hidden="true" style={{ height: fenetre.apres }} />}
        </tbody>
      </table>
    </div>
  );
}
