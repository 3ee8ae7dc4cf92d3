import { descripteur, type CleEcran } from './descripteurs';

/** Screens whose content arrives later show their registry title, and nothing else. */
export function EcranProvisoire({ ecran }: { ecran: CleEcran }) {
  return (
    <section className="korval-ecran" data-testid={`ecran-${ecran}`}>
      <h2 className="korval-ecran-titre">{descripteur(ecran).titre}</h2>
    </section>
  );
}
