// Running an automatic backup in its own thread, and knowing when that cannot be: no worker starts, or the one that
// starts does not see the page's database. Then the page does the work itself (slower for the page, never wrong).
import { uuidV4 } from '../../../data/identifiants';
import { ecrireMeta, tableMeta } from '../../../data/store/base';
import { CLE_MARQUE_SAUVEGARDE_AUTO, traiterDemandeAuto, type DemandeAuto, type ReponseAuto } from './travail';

export interface TravailleurAuto {
  onmessage: ((ev: MessageEvent<ReponseAuto>) => void) | null;
  onerror: ((ev: ErrorEvent) => void) | null;
  postMessage(d: DemandeAuto): void;
  terminate(): void;
}

export function lancerTravailleurAuto(): TravailleurAuto {
  if (typeof Worker !== 'function') throw new Error('Web Worker indisponible');
  return new Worker(new URL('./travailleurAuto.ts', import.meta.url), { type: 'module', name: 'korval-sauvegarde-auto' });
}

export const MESSAGE_DELAI_DEPASSE = 'délai dépassé';

/**
 * The backup's outcome. `signal` ends the thread (a close that cannot wait longer): nothing half-written stays,
 * since the host writes each file whole or not at all.
 */
export async function sauvegarderHorsPage(
  demande: Omit<DemandeAuto, 'marque'>,
  { lancer = lancerTravailleurAuto, signal }: { lancer?: () => TravailleurAuto; signal?: AbortSignal } = {},
): Promise<ReponseAuto> {
  const marque = uuidV4();
  await ecrireMeta(CLE_MARQUE_SAUVEGARDE_AUTO, marque);
  const complete: DemandeAuto = { ...demande, marque };
  let reponse: ReponseAuto | null = null;
  try {
    const w = lancer();
    reponse = await new Promise<ReponseAuto | null>((ok) => {
      const finir = (r: ReponseAuto | null) => {
        signal?.removeEventListener('abort', arreter);
        w.onmessage = w.onerror = null;
        w.terminate();
        ok(r);
      };
      const arreter = () => finir({ erreur: MESSAGE_DELAI_DEPASSE });
      if (signal?.aborted) return arreter();
      signal?.addEventListener('abort', arreter);
      w.onmessage = (ev) => finir(ev.data);
      w.onerror = (ev) => {
        ev.preventDefault();
        finir(null);
      };
      w.postMessage(complete);
    });
  } catch {
    reponse = null;
  }
  if (reponse === null || 'autreBase' in reponse) reponse = await traiterDemandeAuto(complete, async () => marque, null);
  await tableMeta()
    .delete(CLE_MARQUE_SAUVEGARDE_AUTO)
    .catch(() => undefined);
  return reponse;
}
