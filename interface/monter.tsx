import { createRoot } from 'react-dom/client';
import { Racine } from './racine/Racine';
import { demarrer } from './racine/demarrage';
import { dependancesReelles } from './racine/donnees';

export function monter(racine: HTMLElement): void {
  performance.mark('korval-monter');
  // The database opens in its own process: start it before React's first render rather than after.
  const demarrage = demarrer(dependancesReelles());
  void demarrage.then(() => performance.mark('korval-lectures'));
  createRoot(racine).render(<Racine demarrage={demarrage} />);
}
