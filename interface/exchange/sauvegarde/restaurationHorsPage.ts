// Handing a restore to its own thread so the page stays responsive, and knowing when that cannot be done: no
// worker can start, or the one that starts does not see the page's database. In both cases nothing has been
// changed and the caller restores in the page instead.
import { uuidV4 } from '../../data/identifiants';
import { ecrireMeta, tableMeta } from '../../data/store/base';
import { MESSAGE_RESTAURATION_IMPOSSIBLE, type EtapeSauvegarde, type IssueSauvegarde } from './issues';
import { CLE_MARQUE_RESTAURATION } from './restaurationFichier';
import type { DemandeRestauration, MessageRestauration } from './travailleurRestauration';

/** A worker that has not said it runs by then is given up for the page. */
export const DELAI_DEMARRAGE_RESTAURATION_MS = 10_000;
/** Characters of the file's text per message: copying one slice is a short moment for the page. */
const CARACTERES_PAR_MORCEAU = 1 << 19;

/**
 * A turn of the event loop between slices, timers and input included, without the clamping of nested timers:
 * a large backup makes over a hundred slices.
 */
const laisserLaPage = () =>
  new Promise<void>((ok) => {
    const canal = new MessageChannel();
    canal.port1.onmessage = () => {
      canal.port1.close();
      ok();
    };
    canal.port2.postMessage(null);
  });

/** The part of a Worker this file uses, so tests can stand in for one. */
export interface TravailleurRestauration {
  onmessage: ((ev: MessageEvent<MessageRestauration>) => void) | null;
  onerror: ((ev: ErrorEvent) => void) | null;
  onmessageerror: ((ev: MessageEvent) => void) | null;
  postMessage(d: DemandeRestauration): void;
  terminate(): void;
}

export interface OptionsHorsPage {
  lancer?: () => TravailleurRestauration;
  caracteresParMorceau?: number;
}

export function lancerTravailleurRestauration(): TravailleurRestauration {
  if (typeof Worker !== 'function') throw new Error('Web Worker indisponible');
  return new Worker(new URL('./travailleur.ts', import.meta.url), { type: 'module', name: 'korval-restauration' });
}

const effacerMarque = () =>
  tableMeta()
    .delete(CLE_MARQUE_RESTAURATION)
    .catch(() => undefined);

/**
 * The worker's outcome, or null when the restore must run in the page (nothing was changed). A worker that fails
 * after it has started may have been cut off in the middle of its transaction, which then never commits: the
 * previous data is whole and the window says the restore failed.
 */
export async function restaurerHorsPage(
  texte: string,
  phrase: string,
  utilisateur: string,
  surEtape: (e: EtapeSauvegarde) => void,
  { lancer = lancerTravailleurRestauration, caracteresParMorceau = CARACTERES_PAR_MORCEAU }: OptionsHorsPage = {},
): Promise<IssueSauvegarde | null> {
  // The mark is in place before the thread can start, and the thread is listened to as soon as it exists: a
  // worker's first message is lost if nobody listens yet.
  const marque = uuidV4();
  try {
    await ecrireMeta(CLE_MARQUE_RESTAURATION, marque);
  } catch {
    return null;
  }
  let w: TravailleurRestauration;
  try {
    w = lancer();
  } catch {
    await effacerMarque();
    return null;
  }
  const issue = await new Promise<IssueSauvegarde | null>((ok) => {
    let pret = false;
    let fini = false;
    const envoyer = async () => {
      for (let i = 0; i < texte.length && !fini; i += caracteresParMorceau) {
        w.postMessage({ morceau: texte.slice(i, i + caracteresParMorceau) });
        await laisserLaPage();
      }
      if (!fini) w.postMessage({ phrase, utilisateur, marque });
    };
    const finir = (r: IssueSauvegarde | null) => {
      fini = true;
      clearTimeout(attente);
      w.onmessage = w.onerror = w.onmessageerror = null;
      w.terminate();
      ok(r);
    };
    const echec = () => finir(pret ? { ok: false, fenetre: MESSAGE_RESTAURATION_IMPOSSIBLE } : null);
    const attente = setTimeout(() => {
      if (!pret) finir(null);
    }, DELAI_DEMARRAGE_RESTAURATION_MS);
    w.onmessage = (ev) => {
      const m = ev.data;
      if ('pret' in m) {
        pret = true;
        clearTimeout(attente);
        void envoyer();
      } else if ('etape' in m) surEtape(m.etape);
      else if ('issue' in m) finir(m.issue);
      else finir(null);
    };
    w.onerror = (ev) => {
      ev.preventDefault();
      echec();
    };
    w.onmessageerror = echec;
  });
  await effacerMarque();
  return issue;
}
