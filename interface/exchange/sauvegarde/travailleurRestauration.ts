// What the restore's own thread does. Reading tens of megabytes of envelope, decrypting, parsing the plaintext and handing
// ten thousand records to IndexedDB all cost long synchronous stretches and a large heap to collect; here they
// never hold the page. The worker opens the same database as the page, and first proves it: the page leaves a
// one-time mark in `meta` that this thread must read back before it replaces anything.
import { fermerBase, lireMeta } from '../../data/store/base';
import type { EtapeSauvegarde, IssueSauvegarde } from './issues';
import { LecteurEnveloppe } from './lectureEnveloppe';
import { CLE_MARQUE_RESTAURATION, restaurerLecture } from './restaurationFichier';

export const INTERVALLE_BATTEMENT_MS = 1000;

/**
 * The file's bytes come in pieces, each read as it arrives, then the rest of the request: a large business's file is
 * hundreds of megabytes, which no single message or text should hold.
 */
export type DemandeRestauration =
  | { morceau: Uint8Array }
  | {
      phrase: string;
      utilisateur: string;
      /** The mark the page has just written under CLE_MARQUE_RESTAURATION. */
      marque: string;
    };

export type MessageRestauration =
  /** Sent once the thread runs, so the page knows the worker really started. */
  | { pret: true }
  /** Sent every second while the thread lives, whatever it is doing: the page's proof that it has not died. */
  | { battement: true }
  | { etape: EtapeSauvegarde; part?: number }
  | { issue: IssueSauvegarde }
  /** This thread does not see the page's database: nothing was changed, the page restores itself. */
  | { autreBase: true };

/**
 * What the thread does with each message it receives. `lireMarque` reads the mark from the database this thread
 * sees.
 */
export function recepteurRestauration(
  poster: (m: MessageRestauration) => void,
  lireMarque: () => Promise<unknown> = () => lireMeta(CLE_MARQUE_RESTAURATION),
): (d: DemandeRestauration) => void {
  let lecteur = new LecteurEnveloppe();
  const traiter = async (lu: LecteurEnveloppe, phrase: string, utilisateur: string, marque: string): Promise<MessageRestauration> => {
    try {
      if ((await lireMarque()) !== marque) return { autreBase: true };
    } catch {
      return { autreBase: true };
    }
    const etape = (e: EtapeSauvegarde, part?: number) => poster(part === undefined ? { etape: e } : { etape: e, part });
    return { issue: await restaurerLecture(() => lu.terminer(), phrase, utilisateur, etape, { cleTemoin: CLE_MARQUE_RESTAURATION }) };
  };
  return (d) => {
    if ('morceau' in d) {
      lecteur.ajouter(d.morceau);
      return;
    }
    const lu = lecteur;
    lecteur = new LecteurEnveloppe();
    void traiter(lu, d.phrase, d.utilisateur, d.marque).then((m) => {
      fermerBase();
      poster(m);
    });
  };
}
