// Preview, print and save of a summary document (the event's "Bilan de l'événement", the dashboard's "Bilan
// mensuel"), through the same outputs and viewer as every document.
import { useEffect, useRef, useState } from 'react';
import type { DescriptionDocument } from '../documents/modele';
import { exporterPdf, imprimerDocument } from '../documents/sorties';
import { VisualiseurA4 } from '../documents/visualiseur/VisualiseurA4';
import { useDisposition } from '../kit/layout/useDisposition';

interface Props {
  description(): DescriptionDocument;
  /** File name of a saved PDF, asked at the moment of saving (it carries the time). */
  nomFichier(): string;
  /** Key under which the viewer remembers this document's orientation. */
  cleVisualiseur: string;
  setMessage(m: string): void;
}

export function SortiesBilan({ description, nomFichier, cleVisualiseur, setMessage }: Props) {
  const [apercu, setApercu] = useState<DescriptionDocument | null>(null);
  const [enCours, setEnCours] = useState(false);
  const telephone = useDisposition() === 'telephone';
  const ouvert = useRef(false);
  ouvert.current = apercu !== null;

  // Back closes the viewer before leaving the screen.
  useEffect(() => {
    const surRetour = (ev: Event) => {
      if (!ouvert.current) return;
      setApercu(null);
      ev.preventDefault();
    };
    window.addEventListener('korval-back-module', surRetour);
    return () => window.removeEventListener('korval-back-module', surRetour);
  }, []);

  const executer = async (action: () => Promise<{ message: string }>) => {
    if (enCours) return;
    setEnCours(true);
    try {
      setMessage((await action()).message);
    } finally {
      setEnCours(false);
    }
  };
  const exporter = (d: DescriptionDocument, ouvrirApres = false) => executer(() => exporterPdf(d, nomFichier(), ouvrirApres));
  const imprimer = (d: DescriptionDocument) => executer(() => imprimerDocument(d));

  return (
    <>
      <button type="button" className="korval-bouton" data-testid="apercu-bilan" onClick={() => setApercu(description())}>
        Aperçu du bilan
      </button>
      <button
        type="button"
        className="korval-bouton"
        data-testid="imprimer-bilan"
        disabled={enCours}
        onClick={() => void imprimer(description())}
      >
        Imprimer
      </button>
      {!telephone && (
        <button
          type="button"
          className="korval-bouton-principal"
          data-testid="pdf-bilan"
          disabled={enCours}
          aria-busy={enCours}
          onClick={() => void exporter(description())}
        >
          Exporter le bilan PDF
        </button>
      )}
      {apercu && (
        <VisualiseurA4
          description={apercu}
          typeDocument="liste"
          moduleId={cleVisualiseur}
          messageEspace=""
          changerOrientation={(o) => setApercu({ ...apercu, orientation: o })}
          imprimer={() => imprimer(apercu)}
          enregistrer={(ouvrirApres) => exporter(apercu, ouvrirApres)}
          fermer={() => setApercu(null)}
        />
      )}
    </>
  );
}
