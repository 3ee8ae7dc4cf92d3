import { Icone } from '../../kit/icone/Icone';
import { descripteur } from '../ecrans/registre';
import { demanderRetour, useShell } from './contexte';

export function BarreContextuelle() {
  const c = useShell();
  const d = descripteur(c.nav.ecran);
  if (!d.afficherBarreContextuelle) return null;
  return (
    <div className="korval-barre-contextuelle">
      <button type="button" onClick={demanderRetour}>
        <Icone nom="chevron-gauche" />
        <span>Retour</span>
      </button>
      <h2>{d.titreDefaut}</h2>
      {d.afficherBoutonAccueil && (
        <button type="button" onClick={() => c.aller('accueil', true)}>
          <Icone nom="accueil" />
          <span>Accueil</span>
        </button>
      )}
    </div>
  );
}
