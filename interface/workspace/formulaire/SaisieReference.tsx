// A reference field: the text box keeps what is typed, and a short list under it offers the records that match by
// key, client, date or place; choosing one puts its key in the box.
import { useMemo, useState } from 'react';
import type { Valeurs } from '../../data/modele/types';
import { chercherReferences } from './rechercheReference';

interface Props {
  id: string;
  testid: string;
  className: string;
  placeholder: string;
  valeur: string;
  referencees: readonly Valeurs[];
  onChange(valeur: string): void;
}

export function SaisieReference({ id, testid, className, placeholder, valeur, referencees, onChange }: Props) {
  const [ouverte, setOuverte] = useState(false);
  const suggestions = useMemo(() => (ouverte ? chercherReferences(referencees, valeur) : []), [ouverte, referencees, valeur]);
  const idListe = `${id}-suggestions`;
  return (
    <div className="korval-saisie-reference">
      <input
        id={id}
        data-testid={testid}
        className={className}
        autoComplete="off"
        role="combobox"
        aria-expanded={suggestions.length > 0}
        aria-controls={suggestions.length > 0 ? idListe : undefined}
        placeholder={placeholder}
        value={valeur}
        onFocus={() => setOuverte(true)}
        onBlur={() => setOuverte(false)}
        onKeyDown={(ev) => {
          if (ev.key === 'Escape') setOuverte(false);
        }}
        onChange={(ev) => {
          setOuverte(true);
          onChange(ev.target.value);
        }}
      />
      {suggestions.length > 0 && (
        <ul className="korval-suggestions-reference" id={idListe} role="listbox" data-testid={`${testid}-suggestions`}>
          {suggestions.map((s) => (
            <li key={s.cle} role="option" aria-selected={false}>
              <button
                type="button"
                tabIndex={-1}
                // Chosen on mouse down: the box keeps its focus, so the list does not close before the click lands.
                onMouseDown={(ev) => {
                  ev.preventDefault();
                  onChange(s.cle);
                  setOuverte(false);
                }}
              >
                {s.libelle}
              </button>
            </li>
          ))}
        </ul>
      )}
    </div>
  );
}
