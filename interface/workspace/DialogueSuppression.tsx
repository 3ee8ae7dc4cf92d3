import { useRef } from 'react';
import { usePiegeFocus } from '../kit/accessibilite/usePiegeFocus';
import type { CibleSuppression } from './useEspace';

/** The workspace's own confirmation: no system box, and it names what is about to go. */
export function DialogueSuppression({ cible, annuler, confirmer }: { cible: CibleSuppression; annuler(): void; confirmer(): void }) {
  const bouton = useRef<HTMLButtonElement>(null);
  const cadre = usePiegeFocus<HTMLDivElement>({ initial: bouton, echap: annuler });
  return (
    <div className="korval-voile-modal" onClick={annuler}>
      <div
        ref={cadre}
        className="korval-modal"
        role="dialog"
        aria-modal="true"
        aria-label="Confirmer la suppression"
        onClick={(ev) => ev.stopPropagation()}
      >
        <h2>Confirmer la suppression</h2>
        <p>
          Voulez-vous supprimer définitivement <strong>{cible.texte}</strong> ? Cette opération est enregistrée dans le journal d'audit
          SHA-256.
        </p>
        <div className="korval-modal-actions">
          <button ref={bouton} type="button" onClick={annuler}>
            Annuler
          </button>
          <button type="button" className="korval-bouton-danger" data-testid="confirmer-suppression" onClick={confirmer}>
            Confirmer la suppression
          </button>
        </div>
      </div>
    </div>
  );
}
