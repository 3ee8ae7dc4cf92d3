// The browser keys of a collaborator: the session token (this tab only) and the offline queues (this browser, one
// per account). A storage that refuses to read or write is treated as holding nothing; the page keeps working from
// memory.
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
  /** An empty queue removes the account's entry. */
  ecrireFile(auteur: AuteurFile, file: readonly MutationCollaboration[]): void;
  /** Every queue waiting on this browser, with the entries of unknown writer. */
  attentes(): FileEnAttente[];
  /** Discards one waiting queue (null: the entries of unknown writer). */
  abandonner(compteId: string | null): void;
  /** The join screen's answer that the entries of unknown writer belong to the person now signing in. */
  reclamer(): void;
  /** Once signed in: claimed entries move ahead of this account's own queue, and are no one else's any more. */
  rattacherFileReclamee(auteur: AuteurFile): void;
}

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
): StockageClient {
  const lireAnonyme = () => tenter(() => lireFile(local().getItem(CLE_FILE_ANONYME)), []);
  const lireCompte = (id: string) => tenter(() => lireEntree(id, local().getItem(cleFileCompte(id))), null);
  return {
    lireJeton: () => tenter(() => session().getItem(CLE_JETON) ?? '', ''),
    ecrireJeton: (j) => tenter(() => session().setItem(CLE_JETON, j), undefined),
    oublierJeton: () => tenter(() => session().removeItem(CLE_JETON), undefined),
    lireFile: (id) => lireCompte(id)?.file ?? [],
    ecrireFile: (auteur, file) =>
      tenter(() => {
        const cle = cleFileCompte(auteur.id);
        if (file.length === 0) local().removeItem(cle);
        else local().setItem(cle, ecrireEntree({ auteur, file: [...file] }));
      }, undefined),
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
    abandonner: (id) => tenter(() => local().removeItem(id === null ? CLE_FILE_ANONYME : cleFileCompte(id)), undefined),
    reclamer: () => tenter(() => session().setItem(CLE_RECLAMATION, '1'), undefined),
    rattacherFileReclamee: (auteur) =>
      tenter(() => {
        if (session().getItem(CLE_RECLAMATION) !== '1') return;
        session().removeItem(CLE_RECLAMATION);
        const reclamee = lireAnonyme();
        if (reclamee.length === 0) return;
        const cle = cleFileCompte(auteur.id);
        local().setItem(cle, ecrireEntree({ auteur, file: fusionnerFiles(reclamee, lireCompte(auteur.id)?.file ?? []) }));
        // Removed only once written under the account: a refused write leaves them unclaimed, never lost.
        local().removeItem(CLE_FILE_ANONYME);
      }, undefined),
  };
}
