// The loading face, shared by the first script (which puts it up before the interface is even fetched) and the root
// (which keeps it while the boot reads the database).
import { PRODUIT } from '../../data/produit';

export const TEXTE_CHARGEMENT = `Chargement de ${PRODUIT.nom}...`;
export const CLASSE_CHARGEMENT = 'korval-chargement';

/** Shows the loading face in `racine` without React. */
export function afficherChargement(racine: HTMLElement): void {
  const face = document.createElement('div');
  face.className = CLASSE_CHARGEMENT;
  face.textContent = TEXTE_CHARGEMENT;
  racine.replaceChildren(face);
}

/** Shown in place of the loading face when the interface itself could not be loaded. */
export function afficherEchecChargement(racine: HTMLElement, erreur: unknown): void {
  const face = document.createElement('div');
  face.className = CLASSE_CHARGEMENT;
  face.setAttribute('role', 'alert');
  face.textContent = `Chargement de l'interface impossible : ${erreur instanceof Error ? erreur.message : String(erreur)}`;
  racine.replaceChildren(face);
}
