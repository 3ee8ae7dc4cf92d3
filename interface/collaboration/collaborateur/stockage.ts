// The browser keys of a collaborator: the session token (this tab only) and the offline queues (this browser, one
// per account, with a durable copy: see miroirDurable). A storage that refuses to read or write is treated as
// holding nothing; the page keeps working from memory.
import type { MutationCollaboration } from '../../exchange/conflits/resolution';
import {
  CLE_FILE_ANONYME,
  cleFileCompte,
  ecrireEntree,
  fusionnerFiles,
  lireEntree,
  PREFIXE_FILE_COMPTE,
  trierAttentes,
  type AuteurFile,
  type FileEnAttente,
} from './filesComptes';
import { miroirIndexedDB, type MiroirDurable } from './miroirDurable';
import { lireFile } from './regles';

export const CLE_JETON = 'korval-wifi-secondary-token';
/** Set on the join screen when the person about to sign in says the entries of unknown writer are theirs. */
export const CLE_RECLAMATION = 'korval-wifi-claim-unknown-queue';

export interface StockageClient {
  lireJeton(): string;
  ecrireJeton(jeton: string): void;
  oublierJeton(): void;
  /** This account's queue; never another's. */
  lireFile(compteId: string): MutationCollaboration[];
  /** An empty queue removes the account's entry. Resolves once the queue is written where a killed browser keeps it. */
  ecrireFile(auteur: AuteurFile, file: readonly MutationCollaboration[]): Promise<void>;
  /** Every queue waiting on this browser, with the entries of unknown writer. */
  attentes(): FileEnAttente[];
  /** Discards one waiting queue (null: the entries of unknown writer). */
  abandonner(compteId: string | null): Promise<void>;
  /** The join screen's answer that the entries of unknown writer belong to the person now signing in. */
  reclamer(): void;
  /** Once signed in: claimed entries move ahead of this account's own queue, and are no one else's any more. */
  rattacherFileReclamee(auteur: AuteurFile): Promise<void>;
  /** At the page's start, before any queue is read: the queues as last written, even if the browser was killed. */
  preparer(): Promise<void>;
}

const estCleFile = (cle: string) => cle === CLE_FILE_ANONYME || cle.startsWith(PREFIXE_FILE_COMPTE);

function tenter<T>(f: () => T, secours: T): T {
  try {
    return f();
  } catch {
    return secours;
  }
}

/** The page's own storages unless given; read at each use, since a browser may refuse them at any time. */
export function stockageNavigateur(
  local: () => Storage = () => localStorage,
  session: () => Storage = () => sessionStorage,
  miroir: MiroirDurable = miroirIndexedDB(),
): StockageClient {
  const lireAnonyme = () => tenter(() => lireFile(local().getItem(CLE_FILE_ANONYME)), []);
  const lireCompte = (id: string) => tenter(() => lireEntree(id, local().getItem(cleFileCompte(id))), null);
  /** Writes a queue key (null: removes it) in both places; the durable copy is written even if localStorage refuses. */
  const poser = (cle: string, valeur: string | null): Promise<void> => {
    tenter(() => (valeur === null ? local().removeItem(cle) : local().setItem(cle, valeur)), undefined);
    return miroir.ecrire(cle, valeur);
  };
  return {
    lireJeton: () => tenter(() => session().getItem(CLE_JETON) ?? '', ''),
    ecrireJeton: (j) => tenter(() => session().setItem(CLE_JETON, j), undefined),
    oublierJeton: () => tenter(() => session().removeItem(CLE_JETON), undefined),
    lireFile: (id) => lireCompte(id)?.file ?? [],
    ecrireFile: (auteur, file) => poser(cleFileCompte(auteur.id), file.length === 0 ? null : ecrireEntree({ auteur, file: [...file] })),
    attentes: () =>
      tenter(() => {
        const attentes: FileEnAttente[] = [{ auteur: null, nombre: lireAnonyme().length }];
        for (let i = 0; i < local().length; i++) {
          const cle = local().key(i);
          if (!cle?.startsWith(PREFIXE_FILE_COMPTE)) continue;
          const e = lireCompte(cle.slice(PREFIXE_FILE_COMPTE.length));
          if (e) attentes.push({ auteur: e.auteur, nombre: e.file.length });
        }
        return trierAttentes(attentes);
      }, []),
    abandonner: (id) => poser(id === null ? CLE_FILE_ANONYME : cleFileCompte(id), null),
    reclamer: () => tenter(() => session().setItem(CLE_RECLAMATION, '1'), undefined),
    rattacherFileReclamee: async (auteur) => {
      if (tenter(() => session().getItem(CLE_RECLAMATION), null) !== '1') return;
      tenter(() => session().removeItem(CLE_RECLAMATION), undefined);
      const reclamee = lireAnonyme();
      if (reclamee.length === 0) return;
      const cle = cleFileCompte(auteur.id);
      const valeur = ecrireEntree({ auteur, file: fusionnerFiles(reclamee, lireCompte(auteur.id)?.file ?? []) });
      await poser(cle, valeur);
      // Removed only once written under the account: a refused write leaves them unclaimed, never lost.
      if (tenter(() => local().getItem(cle), null) === valeur) await poser(CLE_FILE_ANONYME, null);
    },
    preparer: () => tenter(() => miroir.restaurer(local(), estCleFile), Promise.resolve()),
  };
}
