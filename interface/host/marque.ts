// Product identity and brand: the one place screens, exports, the collaboration snapshot and the host
// wrappers read them from.
import { PRODUIT } from '../data/produit';

export interface IdentiteApplication {
  readonly nom: string;
  readonly finalite: string;
  readonly identifiantPaquet: string;
  readonly version: string;
}

export const IDENTITE_APPLICATION: IdentiteApplication = Object.freeze({
  nom: PRODUIT.nom,
  finalite:
    "Application professionnelle hors ligne pour traiteur indépendant organisant des buffets et repas pour mariages, séminaires d'entreprise, baptêmes et cérémonies : devis et acomptes événements, cuisine et production de menus, stocks d'ingrédients et matériel de réception, coordination du service en salle et des livraisons, caisse et rentabilité événementielle.",
  identifiantPaquet: PRODUIT.identifiant,
  version: PRODUIT.version,
});

/** The brand printed on training titles and shown on the help and about screens. */
export interface IdentiteMarque {
  readonly nom: string;
  readonly slogan: string;
  readonly siteWeb: string;
  readonly titreResponsable: string;
  readonly nomResponsable: string;
  readonly ville: string;
}

export const MARQUE: IdentiteMarque = Object.freeze({
  nom: 'KORVAL',
  slogan: "L'art de recevoir, du devis au dernier service",
  siteWeb: 'www.korval-festivo.cg',
  titreResponsable: 'Le Manager',
  nomResponsable: 'Arsène Nkounkou-Malanda',
  ville: 'Brazzaville',
});
