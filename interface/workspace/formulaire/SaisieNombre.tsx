// A numeric box: grouped digits at rest, the plain value while it has the focus.
//
// The hard part is the switch on focus. "15 000" becomes "15000", and replacing a box's text drops the selection
// that Tab (or a platform that selects on click) has just made; the next keystrokes would then be appended to the
// old amount. So the whole value is selected again once the plain text is in place, unless a pointer put the caret
// somewhere on purpose.
import { useLayoutEffect, useRef, useState } from 'react';
import { afficherChampNumerique, saisirChampNumerique } from '../../data/formats/montants';

interface Props {
  id: string;
  testid: string;
  className: string;
  type: 'entier' | 'montant' | 'decimal';
  placeholder: string;
  valeur: unknown;
  /** Id of the error line under the hint, when one shows. */
  idErreur?: string;
  onChange(valeur: number | ''): void;
  /** A refused entry (a number too large to keep exactly): its message, or '' once an entry is accepted. */
  onRefus(message: string): void;
}

export function SaisieNombre(p: Props) {
  const [focus, setFocus] = useState(false);
  const boite = useRef<HTMLInputElement>(null);
  const parPointeur = useRef(false);
  const toutSelectionner = useRef(false);

  useLayoutEffect(() => {
    if (!focus || !toutSelectionner.current) return;
    toutSelectionner.current = false;
    boite.current?.select();
  }, [focus]);

  return (
    <input
      ref={boite}
      id={p.id}
      data-testid={p.testid}
      className={p.className}
      type="text"
      inputMode={p.type === 'decimal' ? 'decimal' : 'numeric'}
      autoComplete="off"
      placeholder={p.placeholder}
      aria-describedby={p.idErreur}
      value={afficherChampNumerique(p.valeur, p.type, focus)}
      onPointerDown={() => {
        if (document.activeElement !== boite.current) parPointeur.current = true;
      }}
      // A finger that starts a scroll on the box never focuses it: the next focus may well come from a keyboard.
      onPointerCancel={() => {
        parPointeur.current = false;
      }}
      onFocus={(ev) => {
        const b = ev.currentTarget;
        const toutEstSelectionne = b.value !== '' && b.selectionStart === 0 && b.selectionEnd === b.value.length;
        toutSelectionner.current = !parPointeur.current || toutEstSelectionne;
        parPointeur.current = false;
        setFocus(true);
      }}
      onBlur={() => {
        parPointeur.current = false;
        setFocus(false);
      }}
      onChange={(ev) => {
        const r = saisirChampNumerique(ev.target.value, p.type === 'decimal');
        if (!r.ok) return p.onRefus(r.message);
        p.onRefus('');
        p.onChange(r.valeur);
      }}
    />
  );
}
