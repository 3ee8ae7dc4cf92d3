// A restore from the backup file's text, from the envelope to the sentence shown. It runs in the restore worker,
// or in the page where no worker can reach the page's database.
import { dechiffrerSauvegarde } from './chiffrement';
import { lireEnveloppe, type LectureEnveloppe } from './lectureEnveloppe';
import {
  messageLectureImpossible,
  MESSAGE_RESTAURATION_ANNULEE,
  MESSAGE_RESTAURATION_IMPOSSIBLE,
  type IssueSauvegarde,
  type SurEtape,
} from './issues';
import { restaurerSauvegarde, type OptionsRestauration } from './restauration';
import { ErreurLecture, lireSource, type SourceSauvegarde } from './source';

/** The page's one-time mark that the restore worker reads back to prove it sees the page's database. */
export const CLE_MARQUE_RESTAURATION = 'marque_restauration';

const ANNULEE: IssueSauvegarde = { ok: true, ecran: MESSAGE_RESTAURATION_ANNULEE };

/**
 * Every failure after the file was read is the one sentence, whatever its cause: nothing says whether the phrase
 * or the bytes were wrong. Only a file refused for what it asks of the reader, or one that could not be read, says so.
 */
export async function restaurerLecture(
  lire: () => LectureEnveloppe | Promise<LectureEnveloppe>,
  phrase: string,
  utilisateur: string,
  surEtape: SurEtape,
  options: OptionsRestauration = {},
): Promise<IssueSauvegarde> {
  const annulee = options.annulee ?? (() => false);
  try {
    surEtape('lecture');
    const lu = await lire();
    if (!lu.ok) return { ok: false, fenetre: lu.refus ?? MESSAGE_RESTAURATION_IMPOSSIBLE };
    if (annulee()) return ANNULEE;
    surEtape('dechiffrement');
    const clair = await dechiffrerSauvegarde(lu.enveloppe, phrase);
    if (annulee()) return ANNULEE;
    surEtape('restauration');
    const r = await restaurerSauvegarde(clair, utilisateur, {
      ...options,
      surAvancement: (faites, total) => surEtape('restauration', faites / total),
    });
    return {
      ok: true,
      ecran: `Sauvegarde restaurée : ${r.tablesRestaurees} module(s), ${r.lignesRestaurees} fiche(s).`,
      restauration: r,
    };
  } catch (e) {
    if (annulee()) return ANNULEE;
    return { ok: false, fenetre: e instanceof ErreurLecture ? messageLectureImpossible(e.message) : MESSAGE_RESTAURATION_IMPOSSIBLE };
  }
}

type Suite = [phrase: string, utilisateur: string, surEtape: SurEtape, options?: OptionsRestauration];

export const restaurerTexte = (texte: string, ...suite: Suite) => restaurerLecture(() => lireEnveloppe(texte), ...suite);

export const restaurerSource = (source: SourceSauvegarde, ...suite: Suite) =>
  restaurerLecture(() => lireSource(source, undefined, (part) => suite[2]('lecture', part)), ...suite);
