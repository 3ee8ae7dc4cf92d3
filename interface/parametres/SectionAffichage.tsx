// Form display preferences with their live preview, and the sample records. The preview reads the same CSS
// variables as every real form, so what it shows is what the forms get.
import type { ReactNode } from 'react';
import { Icone } from '../kit/icone/Icone';
import { defautsAffichage, ECART_MAX, ECART_MIN, HAUTEUR_MAX, HAUTEUR_MIN, type PreferencesAffichage } from './affichageFormulaires';
import type { ReglageAffichage } from './useAffichageFormulaires';

interface Props {
  telephone: boolean;
  affichage: PreferencesAffichage;
  regler(p: ReglageAffichage): void;
  occupe: boolean;
  generer(): void;
  effacer(): void;
  /** The backup controls, between the display reset and the samples. */
  sauvegarde?: ReactNode;
}

export function SectionAffichage({ telephone, affichage, regler, occupe, generer, effacer, sauvegarde }: Props) {
  const unite = telephone ? 'dp' : 'px';
  const { hauteurChampPx: hauteur, espacementLibellePx: ecart } = affichage;
  return (
    <section id="parametres-affichage" className="korval-parametres-section" aria-labelledby="parametres-titre-affichage">
      <h3 id="parametres-titre-affichage" tabIndex={-1}>
        Affichage des formulaires, sauvegardes chiffrées et exemples
      </h3>
      <div className="korval-parametres-grille">
        <label className="korval-parametres-champ">
          <span>{`Hauteur (${hauteur} ${unite})`}</span>
          <input
            type="range"
            min={HAUTEUR_MIN}
            max={HAUTEUR_MAX}
            step={1}
            value={hauteur}
            data-testid="slider-hauteur-champs"
            onChange={(e) => regler({ hauteurChampPx: Number(e.target.value), espacementLibellePx: ecart })}
          />
        </label>
        <label className="korval-parametres-champ">
          <span>{`Écart libellé (${ecart} ${unite})`}</span>
          <input
            type="range"
            min={ECART_MIN}
            max={ECART_MAX}
            step={1}
            value={ecart}
            data-testid="slider-espacement-libelle"
            onChange={(e) => regler({ hauteurChampPx: hauteur, espacementLibellePx: Number(e.target.value) })}
          />
        </label>
      </div>
      <div className="korval-parametres-apercu-carte" data-testid="apercu-affichage">
        <h4>Aperçu immédiat (mémorisé pour votre compte)</h4>
        <label className="korval-parametres-exemple">
          <span>Exemple de libellé</span>
          <input
            type="text"
            readOnly
            value={
              telephone ? 'Saisie 40 dp / 2 dp — compacte et confortable' : 'Saisie confortable 16 px — hauteur et espacement appliqués'
            }
          />
        </label>
      </div>
      <div className="korval-parametres-actions">
        <button type="button" className="korval-bouton" onClick={() => regler(defautsAffichage(telephone))}>
          {telephone ? 'Rétablir par défaut (40 dp / 2 dp)' : 'Rétablir les valeurs par défaut'}
        </button>
      </div>
      {sauvegarde}
      <div className="korval-parametres-actions">
        <button type="button" className="korval-bouton" data-testid="btn-generer-exemples" disabled={occupe} onClick={generer}>
          <Icone nom="ajouter" />
          <span>Générer des exemples</span>
        </button>
        <button type="button" className="korval-bouton-danger" data-testid="btn-effacer-exemples" disabled={occupe} onClick={effacer}>
          <Icone nom="corbeille" />
          <span>Effacer les exemples</span>
        </button>
      </div>
    </section>
  );
}
