// A restore from the backup file's text, from the envelope to the sentence shown. It runs in the restore worker,
// or in the page where no worker can reach the page's database.
import { dechiffrerSauvegarde } from './chiffrement';
import { lireEnveloppe } from './enveloppe';
import { MESSAGE_RESTAURATION_IMPOSSIBLE, type EtapeSauvegarde, type IssueSauvegarde } from './issues';
import { restaurerSauvegarde } from './restauration';

/** The page's one-time mark that the restore worker reads back to prove it sees the page's database. */
export const CLE_MARQUE_RESTAURATION = 'marque_restauration';

/** Every failure, whatever its cause, is the one sentence: nothing says which part failed. */
export async function restaurerTexte(
  texte: string,
  phrase: string,
  utilisateur: string,
  surEtape: (e: EtapeSauvegarde) => void,
): Promise<IssueSauvegarde> {
  try {
    surEtape('lecture');
    const lu = await lireEnveloppe(texte);
    if (!lu.ok) return { ok: false, fenetre: MESSAGE_RESTAURATION_IMPOSSIBLE };
    surEtape('dechiffrement');
    const clair = await dechiffrerSauvegarde(lu.enveloppe, phrase);
    surEtape('restauration');
    const r = await restaurerSauvegarde(clair, utilisateur);
    return {
      ok: true,
      ecran: `Sauvegarde restaurée : ${r.tablesRestaurees} module(s), ${r.lignesRestaurees} fiche(s).`,
      restauration: r,
    };
  } catch {
    return { ok: false, fenetre: MESSAGE_RESTAURATION_IMPOSSIBLE };
  }
}
