// Places fields on the form: proportional rows on wide windows, one per line in between, and pairs of small fields
// on phones. Each row is a grid whose fields share its lines (label, box, hint, error), so a label that wraps
// keeps every box of the row on one level.
import type { DefinitionChamp } from '../../data/modele/types';
import { lignesFormulaire } from './disposition';
import { estChampEtroit, lignesEtroites } from './etroit';
import { libelleCompact } from './libelles';

/** Column widths in proportion; a long word or value never widens its column. */
const colonnes = (parts: readonly number[]) => parts.map((n) => `minmax(0, ${n}fr)`).join(' ');

export function GrilleChamps({
  champs,
  largeur,
  devise,
  rendre,
}: {
  champs: readonly DefinitionChamp[];
  largeur: number;
  devise: string;
  rendre(champ: DefinitionChamp, compact: boolean): React.ReactNode;
}) {
  const parCle = new Map(champs.map((c) => [c.cle, c]));
  if (largeur >= 768) {
    return (
      <div className="korval-grille">
        {lignesFormulaire(champs).map((ligne) => (
          <div key={ligne[0].cle} className="korval-rangee" style={{ gridTemplateColumns: colonnes(ligne.map((c) => c.pourcentage)) }}>
            {ligne.map((c) => (
              <div key={c.cle} className="korval-case">
                {rendre(parCle.get(c.cle)!, c.profil === 'compact')}
              </div>
            ))}
          </div>
        ))}
      </div>
    );
  }
  const lignes =
    largeur <= 639
      ? lignesEtroites(
          champs.map((c) => ({ cle: c.cle, etroit: estChampEtroit(c, libelleCompact(c, devise) + (c.obligatoire ? ' *' : '')) })),
        )
      : champs.map((c) => [c.cle]);
  return (
    <div className="korval-grille">
      {lignes.map((ligne) => (
        <div key={ligne[0]} className="korval-rangee" style={{ gridTemplateColumns: colonnes(ligne.map(() => 1)) }}>
          {ligne.map((cle) => (
            <div key={cle} className="korval-case">
              {rendre(parCle.get(cle)!, false)}
            </div>
          ))}
        </div>
      ))}
    </div>
  );
}
