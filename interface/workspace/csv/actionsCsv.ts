// CSV export of the visible list and import into the module, with their messages. Imported rows go through the
// workspace's save path one after the other, so on a collaborator's browser each row is one mutation.
import { encoderBase64 } from '../../host/base64';
import { enregistrerFichier } from '../../host/enregistrement';
import type { DefinitionModule, Valeurs } from '../../data/modele/types';
import type { SourceFiches } from '../source/source';
import { copieAvantRemplacement, type IssueCopie } from '../../data/store/avantRemplacement';
import { decoderUtf8, lireCsv, MESSAGE_CSV_ILLISIBLE, nomFichierCsv, texteCsv, TYPE_CSV } from './csv';

export const REFUS_IMPORT_CSV = 'Rôle Lecteur : import CSV refusé.';

export async function exporterCsv(def: DefinitionModule, visibles: readonly Valeurs[]): Promise<string> {
  const octets = new TextEncoder().encode(texteCsv(def, visibles));
  const r = await enregistrerFichier(nomFichierCsv(def.id), TYPE_CSV, encoderBase64(octets), false);
  return r.ok ? `${visibles.length} ligne(s) CSV exportée(s). ${r.message}` : r.message;
}

export interface ImportCsv {
  def: DefinitionModule;
  source: SourceFiches;
  peutEcrire: boolean;
  /** Progress of a long import, as a sentence for the information line. */
  progression?(message: string): void;
  /** The safety copy taken before an import of many rows (automatic backups). */
  copie?: () => Promise<IssueCopie | null>;
}

/** From this many rows an import is a replacement worth undoing: a safety copy is taken first. */
export const LIGNES_CSV_AVEC_COPIE = 50;

/** Imports the file; answers the final message and how many rows were saved. */
export async function importerCsv(o: ImportCsv, fichier: Pick<Blob, 'arrayBuffer'>): Promise<{ message: string; importees: number }> {
  if (!o.peutEcrire) return { message: REFUS_IMPORT_CSV, importees: 0 };
  let lecture;
  try {
    const texte = decoderUtf8(new Uint8Array(await fichier.arrayBuffer()));
    if (texte === null) return { message: MESSAGE_CSV_ILLISIBLE, importees: 0 };
    lecture = lireCsv(o.def, texte);
  } catch {
    return { message: MESSAGE_CSV_ILLISIBLE, importees: 0 };
  }
  if (!lecture.ok) return { message: lecture.message, importees: 0 };
  if (lecture.lignes.length >= LIGNES_CSV_AVEC_COPIE) {
    o.progression?.('Copie de sécurité des données actuelles…');
    const securite = await (o.copie ?? copieAvantRemplacement)();
    if (securite && !securite.ok) return { message: securite.message, importees: 0 };
  }
  let importees = 0;
  for (const [i, valeurs] of lecture.lignes.entries()) {
    // A refused row is skipped silently; the next one is tried.
    const r = await o.source.enregistrer(o.def.table, valeurs).catch(() => ({ ok: false }));
    if (r.ok) importees++;
    if ((i + 1) % 50 === 0 && i + 1 < lecture.lignes.length) o.progression?.(`Import CSV : ${i + 1} / ${lecture.lignes.length} ligne(s)…`);
  }
  return { message: `${importees} ligne(s) importée(s) depuis le fichier CSV.`, importees };
}
