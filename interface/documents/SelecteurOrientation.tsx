// The A4 orientation choice of one kind of document: two buttons in a radio group, the recommended orientation
// named beside them outside compact places.
import type { KeyboardEvent } from 'react';
import { MOT_ORIENTATION, type Orientation } from './modele';
import { ORIENTATIONS_RECOMMANDEES, type TypeDocument } from './orientations';

interface Props {
  type: TypeDocument;
  valeur: Orientation;
  choisir(o: Orientation): void;
  /** data-testid prefix, followed by "-selecteur", "-portrait" and "-landscape". */
  prefixe: string;
  compact?: boolean;
}

const ORDRE: readonly Orientation[] = ['portrait', 'landscape'];

export function SelecteurOrientation({ type, valeur, choisir, prefixe, compact }: Props) {
  // Arrow keys move the choice, as in any radio group.
  const clavier = (ev: KeyboardEvent) => {
    if (!['ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown'].includes(ev.key)) return;
    ev.preventDefault();
    const autre = valeur === 'portrait' ? 'landscape' : 'portrait';
    choisir(autre);
    (ev.currentTarget.querySelector(`[data-orientation="${autre}"]`) as HTMLElement | null)?.focus();
  };
  return (
    <div
      className="korval-selecteur-orientation"
      role="radiogroup"
      aria-label="Orientation du document A4 (impression et PDF)"
      data-testid={`${prefixe}-selecteur`}
      onKeyDown={clavier}
    >
      <span className="korval-selecteur-libelle">Orientation :</span>
      {ORDRE.map((o) => (
        <button
          key={o}
          type="button"
          role="radio"
          aria-checked={valeur === o}
          tabIndex={valeur === o ? 0 : -1}
          data-orientation={o}
          data-testid={`${prefixe}-${o}`}
          className={valeur === o ? 'korval-choix-actif' : undefined}
          onClick={() => choisir(o)}
        >
          {MOT_ORIENTATION[o]}
        </button>
      ))}
      {!compact && <span className="korval-selecteur-recommande">(Recommandé : {MOT_ORIENTATION[ORIENTATIONS_RECOMMANDEES[type]]})</span>}
    </div>
  );
}
