// Handing a restore to its own thread so the page stays responsive, and knowing when that cannot be done: no
// worker can start, or the one that starts does not see the page's database. In both cases nothing has been
// changed and the caller restores in the page instead.
import { uuidV4 } from '../../data/identifiants';
import { ecrireMeta, lireMeta, lireParametre, tableMeta } from '../../data/store/base';
import {
  messageLectureImpossible,
  MESSAGE_RESTAURATION_ANNULEE,
  MESSAGE_RESTAURATION_DEJA_FAITE,
  MESSAGE_RESTAURATION_IMPOSSIBLE,
  MESSAGE_RESTAURATION_MUETTE,
  type IssueSauvegarde,
  type SurEtape,
} from './issues';
import { CLE_MARQUE_RESTAURATION } from './restaurationFichier';
import { ErreurLecture, morceaux, OCTETS_PAR_LECTURE, type SourceSauvegarde } from './source';
import type { DemandeRestauration, MessageRestauration } from './travailleurRestauration';

/** A worker that has not said it runs by then is given up for the page. */
export const DELAI_DEMARRAGE_RESTAURATION_MS = 10_000;
/**
 * A started worker that says nothing for this long is taken for dead: it sends a beat every second, so only a
 * thread that stopped running (killed without an error event, or hung) stays silent this long.
 */
export const DELAI_SILENCE_TRAVAILLEUR_MS = 20_000;
/**
 * A turn of the event loop between pieces, timers and input included, without the clamping of nested timers:
 * a large backup makes over a hundred pieces.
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
  postMessage(d: DemandeRestauration, transfert?: Transferable[]): void;
  terminate(): void;
}

export interface OptionsHorsPage {
  lancer?: () => TravailleurRestauration;
  octetsParMorceau?: number;
  /** Aborting it ends the thread, and with it a transaction not yet committed. */
  signal?: AbortSignal;
  delaiSilence?: number;
}

type Arret = { arret: 'annulation' | 'silence' };

/**
 * What a stopped restore did. The worker deletes the page's mark in the transaction that writes the data, and a
 * read of `meta` waits for that transaction to end, committed or aborted with its thread: the mark still there
 * means nothing was written.
 */
async function issueApresArret(marque: string, { arret }: Arret): Promise<IssueSauvegarde> {
  let ecrite = false;
  try {
    ecrite = (await lireMeta(CLE_MARQUE_RESTAURATION)) !== marque;
  } catch {
    // The database cannot be read: nothing says the restore went through.
  }
  if (!ecrite)
    return arret === 'annulation' ? { ok: true, ecran: MESSAGE_RESTAURATION_ANNULEE } : { ok: false, fenetre: MESSAGE_RESTAURATION_MUETTE };
  const structure = await lireParametre<Record<string, unknown>>('structure').catch(() => undefined);
  // The counts went with the thread; the sentence does not give them.
  return {
    ok: true,
    ecran: MESSAGE_RESTAURATION_DEJA_FAITE,
    restauration: { tablesRestaurees: 0, lignesRestaurees: 0, ...(structure && typeof structure === 'object' ? { structure } : {}) },
  };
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
 * previous data is whole and the window says the restore failed. A worker silent for too long, or a cancellation,
 * ends the thread; the outcome then says whether the data had already been written.
 */
export async function restaurerHorsPage(
  source: SourceSauvegarde,
  phrase: string,
  utilisateur: string,
  surEtape: SurEtape,
  {
    lancer = lancerTravailleurRestauration,
    octetsParMorceau = OCTETS_PAR_LECTURE,
    signal,
    delaiSilence = DELAI_SILENCE_TRAVAILLEUR_MS,
  }: OptionsHorsPage = {},
): Promise<IssueSauvegarde | null> {
  // The mark is in place before the thread can start, and the thread is listened to as soon as it exists: a
  // worker's first message is lost if nobody listens yet.
  if (signal?.aborted) return { ok: true, ecran: MESSAGE_RESTAURATION_ANNULEE };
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
  const issue = await new Promise<IssueSauvegarde | Arret | null>((ok) => {
    let pret = false;
    let fini = false;
    let silence: ReturnType<typeof setTimeout> | undefined;
    // Each piece is handed over, not copied, and read by the thread while the next one is read from the disk.
    const envoyer = async () => {
      try {
        let envoyes = 0;
        for await (const morceau of morceaux(source, octetsParMorceau)) {
          if (fini) return;
          envoyes += morceau.length;
          w.postMessage({ morceau }, [morceau.buffer]);
          if (source.taille) surEtape('lecture', envoyes / source.taille);
          await laisserLaPage();
        }
      } catch (e) {
        const cause = e instanceof ErreurLecture ? e.message : 'fichier illisible';
        finir({ ok: false, fenetre: messageLectureImpossible(cause) });
        return;
      }
      if (!fini) w.postMessage({ phrase, utilisateur, marque });
    };
    const finir = (r: IssueSauvegarde | Arret | null) => {
      if (fini) return;
      fini = true;
      clearTimeout(attente);
      clearTimeout(silence);
      signal?.removeEventListener('abort', annuler);
      w.onmessage = w.onerror = w.onmessageerror = null;
      w.terminate();
      ok(r);
    };
    const veiller = () => {
      clearTimeout(silence);
      silence = setTimeout(() => finir({ arret: 'silence' }), delaiSilence);
    };
    const annuler = () => finir({ arret: 'annulation' });
    signal?.addEventListener('abort', annuler);
    const echec = () => finir(pret ? { ok: false, fenetre: MESSAGE_RESTAURATION_IMPOSSIBLE } : null);
    const attente = setTimeout(() => {
      if (!pret) finir(null);
    }, DELAI_DEMARRAGE_RESTAURATION_MS);
    w.onmessage = (ev) => {
      const m = ev.data;
      if (pret) veiller();
      if ('pret' in m) {
        pret = true;
        clearTimeout(attente);
        veiller();
        void envoyer();
      } else if ('battement' in m) return;
      else if ('etape' in m) surEtape(m.etape, m.part);
      else if ('issue' in m) finir(m.issue);
      else finir(null);
    };
    w.onerror = (ev) => {
      ev.preventDefault();
      echec();
    };
    w.onmessageerror = echec;
  });
  const resultat = issue && 'arret' in issue ? await issueApresArret(marque, issue) : issue;
  await effacerMarque();
  return resultat;
}
