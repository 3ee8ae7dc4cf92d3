// The list tools: CSV import and export, the list statement's orientation, cell alignment, the A4 preview and the
// blank entry form. On phones they sit in a drawer that every tool closes.
import { useRef } from 'react';
import { nombrePersonnalisations } from '../../documents/alignements';
import type { DocumentsEspace } from '../documents/useDocumentsEspace';
import { SelecteurOrientation } from '../../documents/SelecteurOrientation';
import { exporterCsv, importerCsv } from '../csv/actionsCsv';
import type { Espace } from '../useEspace';

interface Props {
  e: Espace;
  docs: DocumentsEspace;
  telephone: boolean;
  onDonneesModifiees?(): void;
}

export function OutilsListe({ e, docs, telephone, onDonneesModifiees }: Props) {
  const { def, droits } = e;
  const choixFichier = useRef<HTMLInputElement>(null);
  const vide = e.visibles.length === 0;
  const n = nombrePersonnalisations(docs.reglages);
  const fermer = () => docs.setOutilsOuverts(false);

  const exporter = async () => {
    fermer();
    e.setMessage(await exporterCsv(def, e.visibles));
  };
  const importer = async (fichier: File) => {
    fermer();
    const r = await importerCsv({ def, source: e.source, peutEcrire: droits.peutEcrire, progression: e.setMessage }, fichier);
    if (r.importees > 0) {
      await e.charger();
      onDonneesModifiees?.();
    }
    e.setMessage(r.message);
  };

  const outils = (
    <div className="korval-outils-liste" id={`outils-${def.id}`}>
      {droits.peutEcrire && (
        <>
          <button type="button" onClick={() => choixFichier.current?.click()}>
            Importer CSV
          </button>
          {/* The chooser itself stays hidden; it is cleared after each choice so the same file can be chosen again. */}
          <input
            ref={choixFichier}
            type="file"
            accept=".csv,text/csv"
            hidden
            tabIndex={-1}
            aria-label="Importer CSV"
            data-testid={`csv-import-${def.id}`}
            onChange={(ev) => {
              const fichier = ev.target.files?.[0];
              ev.target.value = '';
              if (fichier) void importer(fichier);
            }}
          />
        </>
      )}
      <button type="button" data-testid={`csv-export-${def.id}`} disabled={vide} onClick={() => void exporter()}>
        CSV
      </button>
      <SelecteurOrientation
        type="liste"
        valeur={docs.orientations.liste}
        choisir={(o) => docs.choisirOrientation('liste', o)}
        prefixe="orientation-liste"
        compact={telephone}
      />
      <button
        type="button"
        data-testid={`alignement-cellules-${def.id}`}
        title="Ajuster l'alignement horizontal, vertical et les marges de chaque cellule du tableau"
        aria-pressed={docs.modeAlignement}
        className={docs.modeAlignement ? 'korval-choix-actif' : undefined}
        onClick={docs.basculerAlignement}
      >
        {n > 0 ? `Alignement (${n})` : 'Alignement'}
      </button>
      <button type="button" data-testid={`apercu-${def.id}`} disabled={vide} onClick={docs.ouvrirApercuListe}>
        Aperçu
      </button>
      <button type="button" data-testid={`fiche-vierge-${def.id}`} disabled={docs.enCours} onClick={docs.ficheVierge}>
        Fiche vierge
      </button>
    </div>
  );

  if (!telephone) return outils;
  return (
    <div className="korval-outils-tiroir">
      <button
        type="button"
        data-testid="btn-outils-mobile"
        aria-expanded={docs.outilsOuverts}
        aria-controls={`outils-${def.id}`}
        onClick={() => docs.setOutilsOuverts(!docs.outilsOuverts)}
      >
        {docs.outilsOuverts ? 'Outils ▴' : 'Outils ▾'}
      </button>
      {docs.outilsOuverts && outils}
    </div>
  );
}
