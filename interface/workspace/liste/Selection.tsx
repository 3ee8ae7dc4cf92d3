import { cleAffichage } from '../../data/modele/cleAffichage';
import type { Fiche } from '../../data/modele/types';

interface Props {
  visibles: readonly Fiche[];
  selection: readonly string[];
  setSelection(s: string[]): void;
}

/** Checked when the selection has as many ids as there are visible records (and there is at least one). */
export function CaseToutSelectionner({ visibles, selection, setSelection }: Props) {
  const tout = visibles.length > 0 && selection.length === visibles.length;
  return (
    <input
      type="checkbox"
      aria-label="Tout sélectionner"
      title="Tout sélectionner"
      checked={tout}
      onChange={() => setSelection(tout ? [] : visibles.map((f) => f.id))}
    />
  );
}

export function CaseLigne({ fiche, selection, setSelection }: { fiche: Fiche } & Omit<Props, 'visibles'>) {
  const coche = selection.includes(fiche.id);
  return (
    <input
      type="checkbox"
      // Read aloud, the record's own number says which row this is; its id would not.
      aria-label={`Sélectionner ${cleAffichage(fiche)}`}
      checked={coche}
      onClick={(e) => e.stopPropagation()}
      onChange={() => setSelection(coche ? selection.filter((id) => id !== fiche.id) : [...selection, fiche.id])}
    />
  );
}
