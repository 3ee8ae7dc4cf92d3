// The list view: indicators, search and filter bar, selection bar, and the table (wide or phone).
import type { DocumentsEspace } from '../documents/useDocumentsEspace';
import type { Espace } from '../useEspace';
import { BarreAlignement } from './BarreAlignement';
import { Indicateurs } from './Indicateurs';
import { FILTRE_TOUS } from './recherche';
import { TableLarge } from './TableLarge';
import { TableTelephone } from './TableTelephone';

interface Props {
  e: Espace;
  devise: string;
  telephone: boolean;
  docs: DocumentsEspace;
}

export function VueListe({ e, devise, telephone, docs }: Props) {
  const { def, droits } = e;
  const options = e.statut?.options ?? [];
  // One record at a time: a copy opens in the form, where its emptied dates are filled in before it is saved.
  const aDupliquer = e.selection.length === 1 ? e.fiches.find((f) => f.id === e.selection[0]) : undefined;
  return (
    <>
      <Indicateurs def={def} valeurs={e.indicateurs} devise={devise} filtrer={e.setFiltre} />
      <div className="korval-barre-liste">
        <input
          type="search"
          className="korval-recherche"
          data-testid={`recherche-${def.id}`}
          placeholder="Rechercher…"
          aria-label={`Rechercher dans ${def.nom}`}
          value={e.recherche}
          onChange={(ev) => e.setRecherche(ev.target.value)}
        />
        {options.length > 0 && (
          <select
            data-testid={`filtre-${def.id}`}
            aria-label="Filtrer par statut"
            value={e.filtre}
            onChange={(ev) => e.setFiltre(ev.target.value)}
          >
            <option value={FILTRE_TOUS}>Tous</option>
            {options.map((o) => (
              <option key={o} value={o}>
                {o}
              </option>
            ))}
          </select>
        )}
        {droits.peutEcrire && (
          <button
            type="button"
            className="korval-bouton-principal korval-bouton-ajouter"
            data-testid={`ajouter-${def.id}`}
            aria-label={`Ajouter ${def.objetCentral}`}
            onClick={e.nouvelle}
          >
            +
          </button>
        )}
      </div>
      {e.selection.length > 0 && (
        <div className="korval-barre-selection">
          {droits.peutSupprimer && (
            <button
              type="button"
              className="korval-bouton-danger"
              onClick={() => e.demanderSuppression({ ids: [...e.selection], texte: `${e.selection.length} élément(s) sélectionné(s)` })}
            >
              Supprimer ({e.selection.length})
            </button>
          )}
          {droits.peutEcrire && (
            <button
              type="button"
              data-testid={`dupliquer-selection-${def.id}`}
              disabled={aDupliquer === undefined}
              title={aDupliquer === undefined ? 'Sélectionnez une seule fiche à dupliquer.' : undefined}
              onClick={() => aDupliquer && e.dupliquer(aDupliquer)}
            >
              Dupliquer
            </button>
          )}
          <button type="button" disabled={docs.enCours} aria-busy={docs.enCours} onClick={docs.exporterSelection}>
            Exporter PDF sélection
          </button>
        </div>
      )}
      <CorpsListe e={e} devise={devise} telephone={telephone} docs={docs} />
    </>
  );
}

function CorpsListe({ e, devise, telephone, docs }: Props) {
  const { def } = e;
  if (e.chargement) return <p className="korval-chargement">Chargement des données locales...</p>;
  if (e.visibles.length === 0) {
    if (e.fiches.length === 0)
      return (
        <div className="korval-vide">
          <p>Aucun élément enregistré dans {def.nom}.</p>
          {e.droits.peutEcrire && (
            <button type="button" className="korval-bouton-principal" onClick={e.nouvelle}>
              Créer le premier élément
            </button>
          )}
        </div>
      );
    return (
      <div className="korval-vide">
        <p>Aucun résultat ne correspond à votre recherche ou à vos filtres.</p>
        <button
          type="button"
          onClick={() => {
            e.setRecherche('');
            e.setFiltre(FILTRE_TOUS);
          }}
        >
          Effacer les filtres
        </button>
      </div>
    );
  }
  // Alignment works on the wide table, so it shows even on phones while the mode is on.
  if (docs.modeAlignement)
    return (
      <>
        <BarreAlignement e={e} docs={docs} />
        <TableLarge e={e} devise={devise} docs={docs} />
      </>
    );
  return telephone ? <TableTelephone e={e} devise={devise} /> : <TableLarge e={e} devise={devise} docs={docs} />;
}
