import { useRef } from 'react';
import { usePiegeFocus } from '../../kit/accessibilite/usePiegeFocus';
import { useNavigation } from './contexte';

export function DialogueProtection() {
  const c = useNavigation();
  const rester = useRef<HTMLButtonElement>(null);
  const cadre = usePiegeFocus<HTMLDivElement>({ initial: rester });
  return (
    <div className="korval-voile-modal">
      <div
        className="korval-modal"
        ref={cadre}
        role="dialog"
        aria-modal="true"
        aria-label="Quitter le formulaire en cours"
        data-testid="modal-protection-nav"
        onKeyDown={(e) => {
          if (e.key === 'Escape') {
            e.stopPropagation();
            c.continuerSaisie();
          }
        }}
      >
        <h2>Modifications non enregistrées</h2>
        <p>
          Un formulaire en cours comporte des modifications non enregistrées. Voulez-vous rester sur ce formulaire ou quitter sans
          enregistrer ?
        </p>
        <div className="korval-modal-actions">
          <button ref={rester} type="button" className="korval-bouton-principal" onClick={c.continuerSaisie}>
            Continuer la saisie
          </button>
          <button type="button" className="korval-bouton-danger" onClick={c.quitterSansEnregistrer}>
            Quitter sans enregistrer
          </button>
        </div>
      </div>
    </div>
  );
}
