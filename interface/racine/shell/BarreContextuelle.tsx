import { Icone } from '../../kit/icone/Icone';
import { barres, descripteur } from '../ecrans/descripteurs';
import { demanderRetour, useNavigation } from './contexte';

export function BarreContextuelle() {
  const c = useNavigation();
  const d = descripteur(c.nav.ecran);
  const b = barres(d);
  if (!b.contextuelle) return null;
  return (
    <div className="korval-barre-contextuelle">
      <button type="button" onClick={demanderRetour}>
        <Icone nom="chevron-gauche" />
        <span>Retour</span>
      </button>
      <h2>{d.titre}</h2>
      {b.boutonAccueil && (
        <button type="button" onClick={() => c.aller('accueil', true)}>
          <Icone nom="accueil" />
          <span>Accueil</span>
        </button>
      )}
    </div>
  );
}
