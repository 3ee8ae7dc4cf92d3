// The workspace's A4 viewer: the description rebuilt for the kind's current orientation, the workspace's own
// print and export for its actions, and the record summary to WhatsApp when it shows one record.
import { partagerWhatsApp } from '../../host/partage';
import { resumeWhatsApp } from '../fiche/affichage';
import type { Espace } from '../useEspace';
import { orientationDe } from '../../documents/modele';
import { VisualiseurA4 } from '../../documents/visualiseur/VisualiseurA4';
import type { DocumentsEspace } from './useDocumentsEspace';

export function VisualiseurEspace({ e, docs }: { e: Espace; docs: DocumentsEspace }) {
  const c = docs.visualiseur;
  if (!c) return null;
  const d = docs.description(c);
  const partagerResume =
    c.type === 'fiche'
      ? async () => {
          await partagerWhatsApp(resumeWhatsApp(e.def, c.fiche, docs.structure.nomOrganisme, docs.devise), '');
          e.setMessage('WhatsApp ouvert avec le récapitulatif de la fiche.');
        }
      : undefined;
  return (
    <VisualiseurA4
      // A new orientation or title reopens the viewer: first page, fitted to the width.
      key={`${orientationDe(d)}|${d.titre}`}
      description={d}
      typeDocument={c.type}
      moduleId={e.def.id}
      messageEspace={e.message}
      changerOrientation={(o) => docs.choisirOrientation(c.type, o)}
      imprimer={() => docs.imprimerContenu(c)}
      enregistrer={(ouvrirApres) => docs.exporterContenu(c, ouvrirApres)}
      partagerResume={partagerResume}
      fermer={docs.fermerVisualiseur}
    />
  );
}
