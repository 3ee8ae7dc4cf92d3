// The wide-screen table: a selection column, the first six list columns under their full labels, and the row
// actions. Clicking elsewhere in a row does nothing, so a stray click never leaves the list. The table fits its box:
// free-text columns give way (see colonnes.ts) and the actions stay at the right edge.
import type { CSSProperties } from 'react';
import { alignementResolu, LIGNE_ENTETE } from '../../documents/alignements';
import type { DocumentsEspace } from '../documents/useDocumentsEspace';
import { paddingEcran } from '../../documents/modele';
import type { DefinitionChamp } from '../../data/modele/types';
import { BadgeExemple, BadgeStatut } from '../Badge';
import { texteCellule } from '../fiche/affichage';
import type { Espace } from '../useEspace';
import { enAlerte, texteAvecUnite } from './alerte';
import { activableAuClavier } from './clavier';
import { MarqueAlerte } from './MarqueAlerte';
import { genreColonne, largeurMinEntete } from './colonnes';
import { basculerTri } from './tri';
import { useFenetre } from './useFenetre';
import { CaseLigne, CaseToutSelectionner } from './Selection';

export function TableLarge({ e, devise, docs }: { e: Espace; devise: string; docs: DocumentsEspace }) {
  const { def } = e;
  // Cells take the alignment and spacing chosen for the module, exactly as the documents will.
  const style = (idLigne: string, cle: string, champ: DefinitionChamp | undefined): CSSProperties => {
    const a = alignementResolu(docs.reglages, idLigne, cle, champ?.type);
    return { textAlign: a.h, verticalAlign: a.v, padding: paddingEcran(a.pad) };
  };
  const cible = (idLigne: string, cle: string) =>
    docs.modeAlignement && docs.cible?.idLigne === idLigne && docs.cible.cle === cle ? 'korval-cellule-cible' : '';
  const classes = (...c: string[]) => c.filter(Boolean).join(' ') || undefined;
  const { corps, fenetre } = useFenetre(e.lignes);
  const activer = (cle: string) =>
    docs.modeAlignement ? docs.selectionnerCellule({ idLigne: LIGNE_ENTETE, cle }, false) : e.setTri(basculerTri(e.tri, cle));
  const colonnes = def.colonnes.slice(0, 6).map((cle, rang) => {
    const champ = def.champs.find((c) => c.cle === cle);
    return { cle, champ, genre: genreColonne(champ, rang) };
  });
  return (
    <div className="korval-table-cadre">
      <table className="korval-table" data-testid={`liste-${def.id}`} aria-busy={e.rechercheEnCours || undefined}>
        <thead>
          <tr>
            <th className="korval-col-selection">
              <CaseToutSelectionner visibles={e.visibles} selection={e.selection} setSelection={e.setSelection} />
            </th>
            {colonnes.map(({ cle, champ, genre }) => (
              <th
                key={cle}
                title={docs.modeAlignement ? 'Cliquer pour aligner cette colonne' : 'Cliquer pour trier (double-clic pour aligner)'}
                aria-sort={e.tri.colonne === cle ? (e.tri.sens === 'asc' ? 'ascending' : 'descending') : undefined}
                className={classes(cible(LIGNE_ENTETE, cle), `korval-col-${genre}`)}
                style={{
                  ...style(LIGNE_ENTETE, cle, champ),
                  minWidth: genre === 'entiere' ? largeurMinEntete(`${champ?.libelle ?? cle} [A-Z]`) : undefined,
                }}
                onClick={() => activer(cle)}
                {...activableAuClavier(() => activer(cle))}
                onDoubleClick={() => docs.selectionnerCellule({ idLigne: LIGNE_ENTETE, cle }, true)}
              >
                {champ?.libelle ?? cle}
                {e.tri.colonne === cle && (
                  <>
                    {' '}
                    <span className="korval-sens-tri">{e.tri.sens === 'asc' ? '[A-Z]' : '[Z-A]'}</span>
                  </>
                )}
              </th>
            ))}
            <th className="korval-col-actions">Actions</th>
          </tr>
        </thead>
        <tbody ref={corps}>
          {fenetre.avant > 0 && <tr className="korval-espaceur" aria-hidden="true" style={{ height: fenetre.avant }} />}
          {e.lignes.slice(fenetre.debut, fenetre.fin).map((f) => (
            <tr key={f.id} data-id={f.id} className={enAlerte(def, f) ? 'korval-ligne-alerte' : undefined}>
              <td className="korval-col-selection">
                <CaseLigne fiche={f} selection={e.selection} setSelection={e.setSelection} />
              </td>
              {colonnes.map(({ cle, champ, genre }, i) => {
                const texte = champ?.type === 'statut' ? '' : texteAvecUnite(def, cle, f, texteCellule(champ, f[cle], devise));
                return (
                  <td
                    key={cle}
                    className={classes(cible(f.id, cle), `korval-col-${genre}`)}
                    title={genre === 'souple' && texte !== '' ? texte : undefined}
                    style={style(f.id, cle, champ)}
                    onClick={() => docs.selectionnerCellule({ idLigne: f.id, cle }, false)}
                    onDoubleClick={() => docs.selectionnerCellule({ idLigne: f.id, cle }, true)}
                    // Only while aligning: cells join the tab order then, and stay out of it the rest of the time.
                    {...(docs.modeAlignement ? activableAuClavier(() => docs.selectionnerCellule({ idLigne: f.id, cle }, false)) : {})}
                  >
                    {i === 0 && f.est_exemple === true && <BadgeExemple />}
                    {champ?.type === 'statut' ? (
                      <>
                        <BadgeStatut valeur={f[cle]} />
                        <MarqueAlerte def={def} fiche={f} />
                      </>
                    ) : i === 0 ? (
                      <span className="korval-valeur-entiere">{texte}</span>
                    ) : (
                      texte
                    )}
                  </td>
                );
              })}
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
