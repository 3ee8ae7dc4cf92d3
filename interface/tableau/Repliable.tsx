// A list that shows its first lines and the rest on demand: a busy business has hundreds of balances or alerts, and
// the dashboard must stay a glance (and cheap to draw) until the person asks for more.
import { useState, type ReactNode } from 'react';

export const LIGNES_VISIBLES = 8;

interface Props<T> {
  elements: readonly T[];
  testId: string;
  rendu(e: T, i: number): ReactNode;
}

export function Repliable<T>({ elements, testId, rendu }: Props<T>) {
  const [tout, setTout] = useState(false);
  const visibles = tout ? elements : elements.slice(0, LIGNES_VISIBLES);
  const reste = elements.length - LIGNES_VISIBLES;
  return (
    <>
      <ul className="korval-tableau-liste" data-testid={testId}>
        {visibles.map(rendu)}
      </ul>
      {reste > 0 && (
        <button type="button" className="korval-bouton korval-tableau-plus" aria-expanded={tout} onClick={() => setTout(!tout)}>
          {tout ? 'Réduire la liste' : `Afficher les ${reste} autres`}
        </button>
      )}
    </>
  );
}
