// Saving a title as an A4 PDF in the user's documents (not opened afterwards).
import { enregistrerFichier } from '../host/enregistrement';
import { rendrePdf } from '../documents/pdf/rendu';
import { TYPE_PDF } from '../documents/sorties';
import { documentTitre, nomFichierTitre, type TitreOfficiel } from './titre';

export interface ResultatTitre {
  ok: boolean;
  message: string;
  chemin?: string;
}

export async function enregistrerTitre(t: TitreOfficiel, assistance: string | null = null): Promise<ResultatTitre> {
  try {
    const base64 = await rendrePdf(documentTitre(t, undefined, assistance));
    const r = await enregistrerFichier(nomFichierTitre(t), TYPE_PDF, base64, false);
    return { ok: r.ok, chemin: r.chemin, message: r.message || 'Titre PDF généré.' };
  } catch (e) {
    return { ok: false, message: `Erreur export PDF : ${e instanceof Error ? e.message : String(e)}` };
  }
}
