// Logo, signature and stamp: import, print switch and preview per picture, then the way back to handwriting.
import { useRef } from 'react';
import { Icone } from '../kit/icone/Icone';
import type { Structure } from '../data/profil/structure';
import { TYPES_ACCEPTES } from './image';
import { imageDe, VISUELS, type DescriptionVisuel } from './visuels';

interface Props {
  structure: Structure;
  importer(v: DescriptionVisuel, fichier: File): void;
  cocher(v: DescriptionVisuel, actif: boolean): void;
  retourManuscrit(): void;
}

function LigneVisuel({ v, structure, importer, cocher }: { v: DescriptionVisuel } & Omit<Props, 'retourManuscrit'>) {
  const entree = useRef<HTMLInputElement>(null);
  const image = imageDe(structure, v);
  return (
    <div className="korval-parametres-visuel" data-testid={`visuel-${v.cle}`}>
      <button type="button" className="korval-bouton" onClick={() => entree.current?.click()}>
        <Icone nom="importer" />
        <span>{v.boutonImport}</span>
      </button>
      {/* The picker itself stays hidden: the button above is the control people reach and press. */}
      <input
        ref={entree}
        type="file"
        accept={TYPES_ACCEPTES}
        hidden
        tabIndex={-1}
        aria-label={v.boutonImport}
        data-testid={`import-${v.cle}`}
        onChange={(e) => {
          const fichier = e.target.files?.[0];
          // Cleared so that choosing the same file again is still a change.
          e.target.value = '';
          if (fichier) importer(v, fichier);
        }}
      />
      <label className="korval-parametres-case">
        <input
          type="checkbox"
          data-testid={`case-${v.cle}`}
          checked={structure[v.champDrapeau] === true}
          onChange={(e) => cocher(v, e.target.checked)}
        />
        <span>{v.libelleCase}</span>
      </label>
      {image && <img className="korval-parametres-apercu" src={image} alt={v.texteApercu} />}
    </div>
  );
}

export function SectionVisuels({ structure, importer, cocher, retourManuscrit }: Props) {
  return (
    <section id="parametres-visuels" className="korval-parametres-section" aria-labelledby="parametres-titre-visuels">
      <h3 id="parametres-titre-visuels" tabIndex={-1}>
        Logo, signature et cachet client sur vos documents A4
      </h3>
      {VISUELS.map((v) => (
        <LigneVisuel key={v.cle} v={v} structure={structure} importer={importer} cocher={cocher} />
      ))}
      <div>
        <button type="button" className="korval-bouton" data-testid="btn-retour-manuscrit" onClick={retourManuscrit}>
          <Icone nom="crayon" />
          <span>Retour au manuscrit</span>
        </button>
      </div>
    </section>
  );
}
