// Creates a record of the referenced module without leaving the form, then hands its display key back.
import { useState } from 'react';
import { usePiegeFocus } from '../../kit/accessibilite/usePiegeFocus';
import { cleAffichage } from '../../data/modele/cleAffichage';
import type { DefinitionModule, Fiche, Valeurs } from '../../data/modele/types';
import { REFUS_CREATION_RAPIDE } from '../droits';
import type { SourceFiches } from '../source/source';
import { ChampFormulaire } from './ChampFormulaire';
import { champsCreationRapide, preparerCreationRapide, valeursCreationRapide } from './creationRapide';
import { GrilleChamps } from './GrilleChamps';
import { recalculer } from '../../data/modele/valeurs';

interface Props {
  cible: DefinitionModule;
  peutEcrire: boolean;
  source: SourceFiches;
  devise: string;
  largeur: number;
  fermer(): void;
  /** Called with the stored record and the sentence for the information line. */
  cree(fiche: Fiche, message: string): void;
}

export function DialogueCreationRapide(p: Props) {
  const [valeurs, setValeurs] = useState<Valeurs>(() => valeursCreationRapide(p.cible));
  const [champs] = useState(() => champsCreationRapide(p.cible, valeurs));
  const [erreur, setErreur] = useState('');
  const [enCours, setEnCours] = useState(false);
  const calculees = recalculer(p.cible, valeurs);
  const cadre = usePiegeFocus<HTMLFormElement>({ echap: p.fermer });

  const creer = async () => {
    if (!p.peutEcrire) return setErreur(REFUS_CREATION_RAPIDE);
    const prep = preparerCreationRapide(p.cible, valeurs);
    if (!prep.ok) return setErreur(prep.message);
    setEnCours(true);
    const r = await p.source.enregistrer(p.cible.table, prep.fiche);
    setEnCours(false);
    if (!r.ok) return setErreur(r.message || 'Création rapide refusée.');
    p.cree(r.fiche, r.message || `${p.cible.objetCentral} « ${cleAffichage(r.fiche)} » créé et sélectionné.`);
  };

  const titre = `Création rapide — ${p.cible.objetCentral}`;
  return (
    <div className="korval-voile-modal">
      <form
        ref={cadre}
        className="korval-modal korval-modal-large"
        role="dialog"
        aria-modal="true"
        aria-label={titre}
        data-testid="modal-creation-rapide"
        onSubmit={(ev) => {
          ev.preventDefault();
          if (!enCours) void creer();
        }}
      >
        <div className="korval-feuille-entete">
          <h2>{titre}</h2>
          <button type="button" onClick={p.fermer}>
            Fermer
          </button>
        </div>
        <GrilleChamps
          champs={champs}
          largeur={p.largeur}
          devise={p.devise}
          rendre={(champ, compact) => (
            <ChampFormulaire
              champ={champ}
              valeur={valeurs[champ.cle]}
              valeurCalculee={calculees[champ.cle]}
              devise={p.devise}
              sansEntreeVide
              compact={compact}
              prefixeId="rapide"
              prefixeTestid="rapide-champ-"
              onChange={(v) => setValeurs((x) => ({ ...x, [champ.cle]: v }))}
            />
          )}
        />
        {erreur && (
          <p className="korval-erreur-champ" role="alert">
            {erreur}
          </p>
        )}
        <div className="korval-modal-actions">
          <button type="button" onClick={p.fermer}>
            Annuler
          </button>
          <button type="submit" className="korval-bouton-principal" disabled={enCours}>
            Créer et sélectionner
          </button>
        </div>
      </form>
    </div>
  );
}
