import { createRoot } from 'react-dom/client';
import { Racine } from './frame/Racine';
import { demarrer } from './frame/racine/demarrage';
import { dependancesReelles } from './frame/racine/donnees';

export function monter(racine: HTMLElement): void {
  // The database opens in its own process: start it before React's first render rather than after.
  const demarrage = demarrer(dependancesReelles());
  createRoot(racine).render(<Racine demarrage={demarrage} />);
}
