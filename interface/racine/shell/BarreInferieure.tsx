import { Icone } from '../../kit/icone/Icone';
import { barres, descripteur } from '../ecrans/descripteurs';
import { SOUS_VUE_LISTE } from '../navigation/etat';
import { useDonnees, useNavigation } from './contexte';

/** Phones only; the keyboard class hides it through the style sheet. */
export function BarreInferieure() {
  const c = useNavigation();
  const { modules } = useDonnees();
  if (!barres(descripteur(c.nav.ecran)).inferieure) return null;
  if (c.nav.ecran === 'module' && c.nav.sousVue !== SOUS_VUE_LISTE) return null;
  return (
    <nav className="korval-barre-inferieure" aria-label="Modules principaux">
      {modules.slice(0, 3).map((m) => (
        <button
          key={m.id}
          type="button"
          data-testid={`nav-${m.id}`}
          aria-current={c.nav.ecran === 'module' && c.nav.moduleId === m.id ? 'page' : undefined}
          onClick={() => c.ouvrirModule(m.id)}
        >
          <Icone nom={m.icone} />
          <span>{m.nomCourt ?? m.nom}</span>
        </button>
      ))}
      <button type="button" aria-expanded={c.nav.tiroirPlus} aria-controls="korval-tiroir-plus" onClick={() => c.basculerTiroir('plus')}>
        <Icone nom="bouton-plus" />
        <span>Plus</span>
      </button>
    </nav>
  );
}
