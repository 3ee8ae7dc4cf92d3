import { Icone } from '../../kit/icone/Icone';
import { useShell } from './contexte';
import { entreesBarreLaterale } from './menus';

export function BarreLaterale() {
  const c = useShell();
  const etroite = c.disposition === 'tablette';
  return (
    <nav className="korval-barre-laterale" aria-label="Navigation principale">
      <ul>
        {entreesBarreLaterale(c).map((e) => (
          <li key={e.cle}>
            <button
              type="button"
              className="korval-entree-laterale"
              aria-current={e.actif ? 'page' : undefined}
              data-testid={e.testid}
              title={etroite ? e.libelle : undefined}
              onClick={e.action}
            >
              <Icone nom={e.icone} taille={etroite ? 22 : 20} />
              <span>{etroite ? (e.libelleCourt ?? e.libelle) : e.libelle}</span>
            </button>
          </li>
        ))}
      </ul>
    </nav>
  );
}
