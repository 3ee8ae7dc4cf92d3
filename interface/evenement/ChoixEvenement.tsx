// The event chooser: a search field and the short list of the latest matching events (see choix.ts).
import { useDeferredValue, useMemo, useState } from 'react';
import type { Fiche } from '../data/modele/types';
import { libelleEvenement, optionsChoix } from './choix';

interface Props {
  /** Latest first. */
  evenements: readonly Fiche[];
  choisi: Fiche | null;
  pret: boolean;
  choisir(id: string | null): void;
}

export function ChoixEvenement({ evenements, choisi, pret, choisir }: Props) {
  const [recherche, setRecherche] = useState('');
  // Typing stays fluid over thousands of events: the list follows the field when the browser has time.
  const differee = useDeferredValue(recherche);
  const idChoisi = choisi ? choisi.id : null;
  const { options, autres } = useMemo(() => optionsChoix(evenements, differee, idChoisi), [evenements, differee, idChoisi]);
  return (
    <div className="korval-dossier-choix">
      <label>
        <span>Rechercher un événement</span>
        <input
          type="search"
          data-testid="recherche-evenement-dossier"
          value={recherche}
          placeholder="Numéro, date ou client"
          onChange={(ev) => setRecherche(ev.target.value)}
          disabled={!pret}
        />
      </label>
      <label>
        <span>Événement</span>
        <select
          data-testid="choix-evenement-dossier"
          value={idChoisi ?? ''}
          onChange={(ev) => choisir(ev.target.value || null)}
          disabled={!pret}
        >
          <option value="">{pret ? 'Sélectionner...' : 'Chargement…'}</option>
          {options.map((e) => (
            <option key={e.id} value={e.id}>
              {libelleEvenement(e)}
            </option>
          ))}
        </select>
      </label>
      {autres > 0 && (
        <span className="korval-dossier-choix-note" data-testid="evenements-non-listes">
          {autres} autre{autres > 1 ? 's' : ''} événement{autres > 1 ? 's' : ''} : précisez la recherche.
        </span>
      )}
    </div>
  );
}
