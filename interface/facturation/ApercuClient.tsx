// A client document in the A4 viewer, with the same print, save and share actions as every other document.
import { useEffect, useRef, useState } from 'react';
import type { DescriptionDocument } from '../documents/modele';
import { exporterPdf, imprimerDocument } from '../documents/sorties';
import { VisualiseurA4 } from '../documents/visualiseur/VisualiseurA4';

export interface DocumentClient {
  /** Rebuilt for each orientation: a quote follows the page width, a stored piece only its own figures. */
  decrire(o: NonNullable<DescriptionDocument['orientation']>): DescriptionDocument;
  nomFichier(): string;
  /** Key of the viewer's remembered orientation and of the shared file's name. */
  cle: string;
}

export function ApercuClient({ doc, fermer, setMessage }: { doc: DocumentClient; fermer(): void; setMessage(m: string): void }) {
  const [orientation, setOrientation] = useState<'portrait' | 'landscape'>('portrait');
  const [enCours, setEnCours] = useState(false);
  const description = doc.decrire(orientation);
  const surFermer = useRef(fermer);
  surFermer.current = fermer;
  // Back closes the viewer first. Listening in the capture phase runs before the sheet's own Back (which would
  // leave the sheet), and stopping there keeps it from running too.
  useEffect(() => {
    const surRetour = (ev: Event) => {
      ev.preventDefault();
      ev.stopImmediatePropagation();
      surFermer.current();
    };
    window.addEventListener('korval-back-module', surRetour, { capture: true });
    return () => window.removeEventListener('korval-back-module', surRetour, { capture: true });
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
  return (
    <VisualiseurA4
      description={description}
      typeDocument="liste"
      moduleId={doc.cle}
      messageEspace=""
      changerOrientation={setOrientation}
      imprimer={() => executer(() => imprimerDocument(description))}
      enregistrer={(ouvrirApres) => executer(() => exporterPdf(description, doc.nomFichier(), ouvrirApres))}
      fermer={fermer}
    />
  );
}
