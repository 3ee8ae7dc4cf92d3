// Default orientation of each kind of A4 document for this device, and the way back to the recommendations.
import { useState } from 'react';
import { MOT_ORIENTATION, type Orientation } from '../documents/modele';
import { choisirOrientation, lireOrientations, retablirOrientations, type TypeDocument } from '../documents/orientations';
import { SelecteurOrientation } from '../documents/SelecteurOrientation';
import { stockageLocal } from '../kit/stockage';

const TYPES: { type: TypeDocument; libelle: string; confirmation: string }[] = [
  { type: 'fiche', libelle: 'Fiches individuelles', confirmation: 'Orientation des fiches individuelles enregistrée : ' },
  { type: 'liste', libelle: 'États récapitulatifs & tableaux', confirmation: 'Orientation des états récapitulatifs enregistrée : ' },
  { type: 'vierge', libelle: 'Fiches vierges terrain (PDF)', confirmation: 'Orientation des fiches vierges enregistrée : ' },
];

export const MESSAGE_ORIENTATIONS_RETABLIES =
  'Orientations recommandées rétablies (Portrait pour fiches, Paysage pour états et fiches vierges).';

export function SectionOrientation({ informer }: { informer(message: string): void }) {
  // Read when the screen opens: a choice made meanwhile in a module shows here.
  const [orientations, setOrientations] = useState(() => lireOrientations(stockageLocal()));
  const choisir = (t: (typeof TYPES)[number], o: Orientation) => {
    setOrientations(choisirOrientation(stockageLocal(), t.type, o));
    informer(`${t.confirmation}${MOT_ORIENTATION[o]}.`);
  };
  return (
    <section
      id="parametres-orientation"
      className="korval-parametres-section"
      aria-labelledby="parametres-titre-orientation"
      data-testid="bloc-orientation-parametres"
    >
      <h3 id="parametres-titre-orientation" tabIndex={-1}>
        Orientation par défaut des impressions et exports PDF
      </h3>
      {TYPES.map((t) => (
        <div key={t.type} className="korval-parametres-orientation">
          <strong>{t.libelle}</strong>
          <SelecteurOrientation
            type={t.type}
            valeur={orientations[t.type]}
            choisir={(o) => choisir(t, o)}
            prefixe={`orientation-parametres-${t.type}`}
          />
        </div>
      ))}
      <div>
        <button
          type="button"
          className="korval-bouton"
          data-testid="btn-retablir-orientations"
          onClick={() => {
            setOrientations(retablirOrientations(stockageLocal()));
            informer(MESSAGE_ORIENTATIONS_RETABLIES);
          }}
        >
          Rétablir les recommandations (Portrait / Paysage)
        </button>
      </div>
    </section>
  );
}
