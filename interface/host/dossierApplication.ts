// The folder under the user's documents where the desktop host saves files: the product title reduced to plain
// ASCII so that it reads the same in every file manager ("KORVAL Festivo Pro" stays "KORVAL Festivo Pro").
import { IDENTITE_APPLICATION } from './marque';

export function nomDossierApplication(nom: string): string {
  const simple = nom
    .normalize('NFD')
    .replace(/[\u0300-\u036f]/g, '')
    .replace(/[^A-Za-z0-9 _-]/g, '')
    .trim();
  return simple || 'KORVAL';
}

export const DOSSIER_APPLICATION = nomDossierApplication(IDENTITE_APPLICATION.nom);
