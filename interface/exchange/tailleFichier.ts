// The size a chosen file may have before the page reads it. Reading is what costs: a package's whole text sits in
// memory, then its copies and what is parsed from it, so a file refused here is never opened.
import { grouperChiffres } from '../data/formats/montants';

const MIO = 1024 * 1024;

/**
 * The largest backup this application writes and reads: 1 Gio, about 175,000 records at the 59 Mio per 10,000
 * records the indented format takes. It is read a piece at a time and holds about a sixth of its size once read,
 * then the records themselves; the export refuses to write a larger file since no restore would open it. Anything
 * larger is not one of ours.
 */
export const TAILLE_MAX_SAUVEGARDE = 1024 * MIO;

/**
 * A package is the records as indented JSON, about 1 kio per record: 128 Mio holds over 100,000 records,
 * and the import parses the whole text at once, which takes several times its size in memory.
 */
export const TAILLE_MAX_PAQUET = 128 * MIO;

export type NatureFichier = 'sauvegarde' | 'paquet';

const LIMITES: Record<NatureFichier, { octets: number; nom: string }> = {
  sauvegarde: { octets: TAILLE_MAX_SAUVEGARDE, nom: 'une sauvegarde' },
  paquet: { octets: TAILLE_MAX_PAQUET, nom: 'un paquet de synchronisation' },
};

/**
 * Mebibytes as a French reader writes them, rounded up so that a file just past a limit never reads as the limit
 * itself: whole from 10 on, one decimal below ("0,4 Mo", "385 Mo").
 */
function enMo(octets: number): string {
  const mo = octets / MIO;
  const texte = mo >= 10 ? grouperChiffres(String(Math.ceil(mo))) : (Math.ceil(mo * 10) / 10).toFixed(1).replace('.', ',');
  return `${texte} Mo`;
}

/** The sentence refusing a file of this size, or null when it may be read. */
export function refusTailleFichier(octets: number, nature: NatureFichier): string | null {
  const limite = LIMITES[nature];
  if (Number.isFinite(octets) && octets >= 0 && octets <= limite.octets) return null;
  return (
    `Fichier trop volumineux (${enMo(octets)}) : ${limite.nom} ne dépasse pas ${enMo(limite.octets)}. ` +
    "Le fichier n'a pas été lu et aucune donnée n'a été modifiée."
  );
}
