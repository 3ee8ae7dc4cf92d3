import type { CleEcran } from '../navigation/types';
import { descripteur } from './registre';

/** Screens whose content arrives later show their registry title, and nothing else. */
export function EcranProvisoire({ ecran }: { ecran: CleEcran }) {
  return (
    <section className="korval-ecran" data-testid={`ecran-${ecran}`}>
      <h2 className="korval-ecran-titre">{descripteur(ecran).titreDefaut}</h2>
    </section>
  );
}
