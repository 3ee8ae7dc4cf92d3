// The creation / edition form view. Values, errors and the dirty flag live in useFormulaire; saving and leaving
// are decided by the workspace (rights, save path, leave protection).
import { moduleParTable } from '../../data/modules/index';
import { statutSuggere } from '../liste/alerte';
import type { Espace } from '../useEspace';
import { ChampFormulaire } from './ChampFormulaire';
import { GrilleChamps } from './GrilleChamps';

interface Props {
  e: Espace;
  devise: string;
  largeur: number;
  enregistrer(): void;
  entrainer?: () => void;
}

export function VueFormulaire({ e, devise, largeur, enregistrer, entrainer }: Props) {
  const { def, formulaire: f } = e;
  const creation = f.edition === null;
  const visibles = def.champs.filter((c) => !c.afficheSi || c.afficheSi(f.calculees));
  const suggere = statutSuggere(def, f.calculees);
  const statut = e.statut;
  return (
    <form
      className="korval-formulaire"
      noValidate
      onSubmit={(ev) => {
        ev.preventDefault();
        if (!f.enCours) enregistrer();
      }}
    >
      <h2 className="korval-formulaire-titre">{`${creation ? 'Enregistrer' : 'Modifier'} — ${def.objetCentral}`}</h2>
      {creation && entrainer && (
        <button type="button" className="korval-bouton-secondaire" onClick={entrainer}>
          S'entraîner sur ce formulaire
        </button>
      )}
      <GrilleChamps
        champs={visibles}
        largeur={largeur}
        devise={devise}
        rendre={(champ, compact) => {
          const table = champ.type === 'reference' ? champ.reference : undefined;
          const referencees = table ? (e.referencees[table] ?? []) : [];
          const cible = table ? moduleParTable(table) : undefined;
          return (
            <ChampFormulaire
              champ={champ}
              valeur={f.valeurs[champ.cle]}
              valeurCalculee={f.calculees[champ.cle]}
              erreur={f.erreurs[champ.cle]}
              devise={devise}
              compact={compact}
              prefixeId={`form-${def.id}`}
              referencees={referencees}
              creationRapide={
                cible && e.droits.peutEcrire
                  ? { titre: `Créer rapidement : ${cible.objetCentral}`, ouvrir: () => e.setCreationRapide(champ.cle) }
                  : undefined
              }
              onChange={(v) => f.changer(champ.cle, v, referencees)}
            />
          );
        }}
      />
      {suggere && statut && (
        <div className="korval-message korval-ecart-paiement" role="note" data-testid="suggestion-statut">
          <span>{`Quantité au seuil d'alerte ou en dessous : le statut « ${suggere} » est conseillé.`}</span>
          <button type="button" onClick={() => f.changer(statut.cle, suggere)}>
            {`Passer en « ${suggere} »`}
          </button>
        </div>
      )}
      <div className="korval-formulaire-actions">
        <button type="submit" className="korval-bouton-principal" data-testid="bouton-enregistrer" disabled={f.enCours}>
          {creation ? 'Enregistrer' : 'Mettre à jour'}
        </button>
      </div>
    </form>
  );
}
