import { usePiegeFocus } from '../../kit/accessibilite/usePiegeFocus';
import { cleAffichage } from '../../data/modele/cleAffichage';
import type { Fiche } from '../../data/modele/types';
import type { DocumentsEspace } from '../documents/useDocumentsEspace';
import type { Espace } from '../useEspace';

/** The phone row's action sheet; every item closes it, and so does a press outside. */
export function MenuActionsLigne({ e, fiche, docs }: { e: Espace; fiche: Fiche; docs: DocumentsEspace }) {
  const id = e.def.id;
  const fermer = () => e.setMenuLigne(null);
  const cle = cleAffichage(fiche);
  const cadre = usePiegeFocus<HTMLDivElement>({ echap: fermer });
  return (
    <div className="korval-voile-modal" onClick={fermer}>
      <div
        ref={cadre}
        className="korval-modal korval-feuille-actions"
        role="dialog"
        aria-modal="true"
        aria-label={cle}
        data-testid={`menu-actions-ligne-${id}`}
        onClick={(ev) => ev.stopPropagation()}
      >
        <div className="korval-feuille-entete">
          <button type="button" data-testid="btn-retour-actions-ligne" onClick={fermer}>
            Retour
          </button>
          <h2>{cle}</h2>
          <button type="button" data-testid="btn-fermer-actions-ligne" onClick={fermer}>
            Fermer
          </button>
        </div>
        <button type="button" data-testid={`action-ouvrir-${id}`} onClick={() => e.ouvrirFiche(fiche)}>
          Ouvrir la fiche détaillée
        </button>
        {e.droits.peutEcrire && (
          <button type="button" data-testid={`modifier-ligne-${id}`} onClick={() => e.modifier(fiche)}>
            Modifier l'enregistrement
          </button>
        )}
        <button type="button" data-testid={`action-pdf-ligne-${id}`} onClick={() => docs.ouvrirApercuFiche(fiche)}>
          Consulter / PDF A4 interne
        </button>
        <button type="button" onClick={() => void docs.imprimerFiche(fiche)}>
          Imprimer A4
        </button>
        {e.droits.peutSupprimer && (
          <button type="button" className="korval-bouton-danger" onClick={() => e.demanderSuppression({ ids: [fiche.id], texte: cle })}>
            Supprimer
          </button>
        )}
      </div>
    </div>
  );
}
