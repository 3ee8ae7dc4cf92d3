// The cell alignment bar: the selected cell or heading, the scope of the next choice, and the horizontal,
// vertical and spacing choices. Buttons show the target's resolved values.
import { alignementResolu, LIGNE_ENTETE } from '../../documents/alignements';
import type { DocumentsEspace } from '../documents/useDocumentsEspace';
import type { AlignementCellule } from '../../documents/modele';
import type { Espace } from '../useEspace';

type Groupe = { titre: string; choix: [string, AlignementCellule][]; cle: keyof AlignementCellule };

const GROUPES: Groupe[] = [
  {
    titre: 'Horizontal',
    cle: 'h',
    choix: [
      ['Gauche', { h: 'left' }],
      ['Centré', { h: 'center' }],
      ['Droite', { h: 'right' }],
    ],
  },
  {
    titre: 'Vertical',
    cle: 'v',
    choix: [
      ['Haut', { v: 'top' }],
      ['Milieu', { v: 'middle' }],
      ['Bas', { v: 'bottom' }],
    ],
  },
  {
    titre: 'Marges',
    cle: 'pad',
    choix: [
      ['Compact', { pad: 'compact' }],
      ['Normal', { pad: 'normal' }],
      ['Confort', { pad: 'confort' }],
    ],
  },
];

export function BarreAlignement({ e, docs }: { e: Espace; docs: DocumentsEspace }) {
  const { def } = e;
  const cible = docs.cible;
  const champ = cible ? def.champs.find((c) => c.cle === cible.cle) : undefined;
  const libelle = champ?.libelle ?? cible?.cle ?? '';
  let texteCible = 'Cliquez sur une cellule du tableau';
  if (cible && cible.idLigne === LIGNE_ENTETE) texteCible = `En-tête · ${libelle}`;
  else if (cible) texteCible = `Ligne ${e.visibles.findIndex((f) => f.id === cible.idLigne) + 1} · ${libelle}`;
  const actuel: Required<AlignementCellule> = cible
    ? alignementResolu(docs.reglages, cible.idLigne, cible.cle, champ?.type)
    : { h: 'left', v: 'middle', pad: docs.reglages.densiteGlobale };

  return (
    <div className="korval-barre-alignement" role="toolbar" aria-label="Alignement et espacement des cellules du tableau">
      <strong className="korval-alignement-cible">{texteCible}</strong>
      <div role="group" aria-label="Portée">
        <span>Portée</span>
        {(['cellule', 'colonne'] as const).map((p) => (
          <button
            key={p}
            type="button"
            aria-pressed={docs.portee === p}
            className={docs.portee === p ? 'korval-choix-actif' : undefined}
            onClick={() => docs.setPortee(p)}
          >
            {p === 'cellule' ? 'Cellule' : 'Colonne'}
          </button>
        ))}
      </div>
      {GROUPES.map((g) => (
        <div key={g.titre} role="group" aria-label={g.titre}>
          <span>{g.titre}</span>
          {g.choix.map(([texte, choix]) => {
            const actif = actuel[g.cle] === choix[g.cle];
            return (
              <button
                key={texte}
                type="button"
                aria-pressed={actif}
                className={actif ? 'korval-choix-actif' : undefined}
                disabled={g.cle !== 'pad' && !cible}
                onClick={() => docs.choisirAlignement(choix)}
              >
                {texte}
              </button>
            );
          })}
        </div>
      ))}
      <button type="button" onClick={docs.reinitialiserAlignements}>
        Réinitialiser
      </button>
    </div>
  );
}
