// The first script stays tiny: the loading face is on screen before React, the database layer and the screens are
// fetched and evaluated, so a fresh start shows the application at once. React then takes over the same element.
import { afficherChargement, afficherEchecChargement } from './racine/faces/chargement';
import './kit/styles/base.css';
import './racine/styles/shell.css';
import './racine/styles/accueil.css';

const racine = document.getElementById('root')!;
afficherChargement(racine);
performance.mark('korval-chargement');

// Evaluating the interface holds the main thread for a while: let the loading face reach the screen first. A page
// that is not shown gets no frames, hence the timer.
let lance = false;
function charger(): void {
  if (lance) return;
  lance = true;
  import('./monter').then(
    ({ monter }) => monter(racine),
    (erreur: unknown) => afficherEchecChargement(racine, erreur),
  );
}
requestAnimationFrame(() => setTimeout(charger, 0));
setTimeout(charger, 100);
