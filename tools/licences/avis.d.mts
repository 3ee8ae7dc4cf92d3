export interface Composant {
  nom: string;
  version: string;
  licence: string;
  role: string;
  texte: string;
}
export function sectionAvis(c: Composant): string;
export function documentAvis(titre: string, composants: Composant[]): string;
export function fichiersLicence(dossier: string): string[];
export function texteLicence(nom: string, fichiers: string[]): string;
export function composantNpm(dossier: string, role: string): Composant;
export function dossierPaquet(chemin: string): string | null;
export function lireAvis(texte: string): Composant[];
export function paquetsNommesDans(texte: string): string[];
export function paquetsDuBundle(dossier: string, texte: string): string[];
