import { useRef } from 'react';
import { usePiegeFocus } from '../../kit/accessibilite/usePiegeFocus';

/** Asked when the user leaves a form that holds unsaved input. */
export function DialogueProtectionSaisie({
  continuer,
  abandonner,
  enregistrer,
}: {
  continuer(): void;
  abandonner(): void;
  enregistrer(): void;
}) {
  const rester = useRef<HTMLButtonElement>(null);
  const cadre = usePiegeFocus<HTMLDivElement>({ initial: rester, echap: continuer });
  return (
    <div className="korval-voile-modal">
      <div
        ref={cadre}
        className="korval-modal"
        role="dialog"
        aria-modal="true"
        aria-label="Modifications non enregistrées"
        data-testid="modal-protection-saisie"
      >
        <h2>Modifications non enregistrées</h2>
        <p>Vous avez commencé à renseigner ce formulaire. Souhaitez-vous enregistrer avant de quitter ou abandonner vos modifications ?</p>
        <div className="korval-modal-actions">
          <button ref={rester} type="button" data-testid="btn-continuer-saisie" onClick={continuer}>
            Continuer la saisie
          </button>
          <button type="button" className="korval-bouton-danger" data-testid="btn-abandonner-saisie" onClick={abandonner}>
            Abandonner
          </button>
          <button type="button" className="korval-bouton-principal" data-testid="btn-enregistrer-quitter" onClick={enregistrer}>
            Enregistrer
          </button>
        </div>
      </div>
    </div>
  );
}
