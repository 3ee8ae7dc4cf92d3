// The conflict window: always the first conflict of the queue, the two versions side by side with the differing
// fields marked, and the user's choice. Nothing is overwritten without that choice.
import { useEffect, useRef, useState } from 'react';
import { usePiegeFocus } from '../../kit/accessibilite/usePiegeFocus';
import type { DefinitionModule } from '../../data/modele/types';
import { entetesColonnes, ligneModule, lignesConflit, texteBadge, titreConflits } from './lignes';
import type { ChoixConflit, Conflit } from './types';
import './conflits.css';

interface Props {
  file: readonly Conflit[];
  modules: readonly DefinitionModule[];
  /** Applies the choice to the head of the queue; resolves to null on success, else the sentence to show. */
  resoudre(c: Conflit, choix: ChoixConflit): Promise<string | null>;
  /** "Reporter": empties the queue, every local record left as it is. */
  reporter(): void;
}

export function FenetreConflits({ file, modules, resoudre, reporter }: Props) {
  const [occupe, setOccupe] = useState(false);
  const [erreur, setErreur] = useState('');
  const garder = useRef<HTMLButtonElement>(null);
  const c = file[0];
  const cadre = usePiegeFocus<HTMLDivElement>({ initial: garder });

  useEffect(() => {
    setErreur('');
    garder.current?.focus();
  }, [c]);

  if (!c) return null;
  const [champ, local, distant] = entetesColonnes(c);
  const choisir = async (choix: ChoixConflit) => {
    setOccupe(true);
    setErreur('');
    try {
      const echec = await resoudre(c, choix);
      if (echec) setErreur(echec);
    } finally {
      setOccupe(false);
    }
  };

  return (
    <div className="korval-voile-modal korval-voile-conflits">
      <div
        ref={cadre}
        className="korval-modal korval-modal-conflits"
        role="dialog"
        aria-modal="true"
        aria-label="Résolution de conflit de synchronisation"
        aria-busy={occupe}
        data-testid="modal-conflits-sync"
      >
        <h2>{titreConflits(file.length)}</h2>
        <p className="korval-conflit-module">
          {ligneModule(c, modules)}
          <span className={`korval-conflit-badge korval-conflit-badge-${c.source}`}>{texteBadge(c)}</span>
        </p>
        <p>
          Cette fiche a été modifiée en parallèle sur deux appareils. Comparez les champs ci-dessous et choisissez la version à conserver :
          aucune donnée n'est écrasée silencieusement.
        </p>
        <div className="korval-conflit-tableau">
          <table>
            <thead>
              <tr>
                <th scope="col">{champ}</th>
                <th scope="col">{local}</th>
                <th scope="col">{distant}</th>
              </tr>
            </thead>
            <tbody>
              {lignesConflit(c, modules).map((l) => (
                <tr key={l.cle} className={l.differe ? 'korval-conflit-differe' : undefined} data-differe={l.differe ? 'oui' : undefined}>
                  <th scope="row">{l.libelle}</th>
                  <td>{l.local}</td>
                  <td>{l.distant}</td>
                </tr>
              ))}
            </tbody>
          </table>
        </div>
        <p className="korval-conflit-erreur" role="alert">
          {erreur}
        </p>
        <div className="korval-modal-actions">
          <button type="button" className="korval-bouton" disabled={occupe} onClick={reporter}>
            Reporter
          </button>
          <button
            type="button"
            className="korval-bouton"
            data-testid="conflit-prendre-distant"
            disabled={occupe}
            onClick={() => void choisir('distant')}
          >
            Prendre la version distante
          </button>
          <button
            ref={garder}
            type="button"
            className="korval-bouton-principal"
            data-testid="conflit-garder-local"
            disabled={occupe}
            onClick={() => void choisir('local')}
          >
            Garder ma version locale
          </button>
        </div>
      </div>
    </div>
  );
}
