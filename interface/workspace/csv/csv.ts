// CSV files of a module: written with a byte order mark, CRLF lines and ";" for spreadsheets set to French; read
// from any UTF-8 text separated by ";" or ",". Only the module's own fields travel: the record envelope stays out.
// A quoted value may span several lines (the export writes multi-line notes that way), so reading reassembles
// records across line feeds that fall inside quotes before parsing their cells.
import { aujourdhui } from '../../data/formats/dates';
import type { DefinitionChamp, DefinitionModule, Valeurs } from '../../data/modele/types';

export const TYPE_CSV = 'text/csv;charset=utf-8';
export const MESSAGE_CSV_VIDE = 'Le fichier CSV ne contient aucune donnée à importer.';
export const MESSAGE_CSV_ILLISIBLE = "Impossible de lire ce fichier CSV. Vérifiez l'encodage UTF-8 et les colonnes.";

const A_CITER = /[;"\r\n]/;

export function celluleCsv(texte: string): string {
  return A_CITER.test(texte) ? `"${texte.replace(/"/g, '""')}"` : texte;
}

/** The stored value in plain form: numbers without grouping or currency, absent values empty. */
export function valeurCsv(v: unknown): string {
  if (v === undefined || v === null) return '';
  if (typeof v === 'number') return Number.isFinite(v) ? String(v) : '';
  return String(v);
}

/** The whole file: byte order mark, the labels, then one line per record; no line break after the last line. */
export function texteCsv(def: Pick<DefinitionModule, 'champs'>, fiches: readonly Valeurs[]): string {
  const lignes = [def.champs.map((c) => celluleCsv(c.libelle)).join(';')];
  for (const f of fiches) lignes.push(def.champs.map((c) => celluleCsv(valeurCsv(f[c.cle]))).join(';'));
  return `\uFEFF${lignes.join('\r\n')}`;
}

export function nomFichierCsv(moduleId: string, maintenant: Date = new Date()): string {
  return `${moduleId}-${aujourdhui(maintenant).replace(/\//g, '-')}.csv`;
}

/**
 * Records of a text: split at line feeds outside quotes (a carriage return before one is dropped), blank records
 * left out. Quote state follows the cell parser's rule: every double quote switches it.
 */
export function lignesCsv(texte: string): string[] {
  const sansBom = texte.charCodeAt(0) === 0xfeff ? texte.slice(1) : texte;
  const lignes: string[] = [];
  let debut = 0;
  let dansGuillemets = false;
  for (let i = 0; i < sansBom.length; i++) {
    const c = sansBom[i];
    if (c === '"') dansGuillemets = !dansGuillemets;
    else if (c === '\n' && !dansGuillemets) {
      lignes.push(sansBom.slice(debut, i));
      debut = i + 1;
    }
  }
  lignes.push(sansBom.slice(debut));
  return lignes.map((l) => (l.endsWith('\r') ? l.slice(0, -1) : l)).filter((l) => l.trim() !== '');
}

/** Cells of one record; n separators outside quotes give n + 1 cells, each trimmed. */
export function cellulesCsv(ligne: string, separateur: string): string[] {
  const cellules: string[] = [];
  let cellule = '';
  let dansGuillemets = false;
  for (let i = 0; i < ligne.length; i++) {
    const c = ligne[i];
    if (dansGuillemets) {
      if (c === '"' && ligne[i + 1] === '"') {
        cellule += '"';
        i++;
      } else if (c === '"') dansGuillemets = false;
      else cellule += c;
    } else if (c === '"') dansGuillemets = true;
    else if (c === separateur) {
      cellules.push(cellule.trim());
      cellule = '';
    } else cellule += c;
  }
  cellules.push(cellule.trim());
  return cellules;
}

/** "1 500,50" is 1500.5; anything that is not a finite number, the empty cell included, is 0. */
export function nombreCsv(cellule: string): number {
  const t = cellule.replace(/[\s\u00a0\u202f]/g, '').replace(',', '.');
  if (t === '') return 0;
  const n = Number(t);
  return Number.isFinite(n) ? n : 0;
}

const NUMERIQUES = new Set(['entier', 'decimal', 'montant']);

export type LectureCsv = { ok: true; lignes: Valeurs[] } | { ok: false; message: string };

/** Header cells matched to fields by key or by full label, case aside; unmatched columns are ignored. */
export function correspondances(entete: readonly string[], champs: readonly DefinitionChamp[]): (DefinitionChamp | undefined)[] {
  return entete.map((cellule) => {
    const c = cellule.toLowerCase();
    return champs.find((champ) => champ.cle.toLowerCase() === c || champ.libelle.toLowerCase() === c);
  });
}

/**
 * The records a file creates, ready to save: matched cells read by field type, calculated fields recomputed, and
 * automatic values (reference numbers, today's date) given to the fields still empty.
 */
export function lireCsv(def: Pick<DefinitionModule, 'champs'>, texte: string): LectureCsv {
  const lignes = lignesCsv(texte);
  if (lignes.length < 2) return { ok: false, message: MESSAGE_CSV_VIDE };
  const separateur = lignes[0].includes(';') ? ';' : ',';
  const colonnes = correspondances(cellulesCsv(lignes[0], separateur), def.champs);
  // A file none of whose columns belongs to the module would only create empty records.
  if (!colonnes.some((c) => c !== undefined)) return { ok: false, message: MESSAGE_CSV_ILLISIBLE };
  const resultat = lignes.slice(1).map((ligne) => {
    const cellules = cellulesCsv(ligne, separateur);
    const v: Valeurs = { est_exemple: false };
    colonnes.forEach((champ, i) => {
      if (!champ || i >= cellules.length) return;
      v[champ.cle] = NUMERIQUES.has(champ.type) ? nombreCsv(cellules[i]) : cellules[i];
    });
    for (const champ of def.champs) {
      if (champ.type === 'calcule' && champ.calcule) v[champ.cle] = champ.calcule(v);
      else if (champ.auto && (v[champ.cle] === undefined || v[champ.cle] === '')) v[champ.cle] = champ.auto();
    }
    return v;
  });
  return { ok: true, lignes: resultat };
}

/** The file's bytes as UTF-8 text; null when they are not UTF-8. */
export function decoderUtf8(octets: Uint8Array): string | null {
  try {
    return new TextDecoder('utf-8', { fatal: true, ignoreBOM: true }).decode(octets);
  } catch {
    return null;
  }
}
