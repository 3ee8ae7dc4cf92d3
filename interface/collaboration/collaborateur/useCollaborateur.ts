// Wires the collaborator client into the root: one client per page, its patches merged into the root's state,
// the 4-second exchange while signed in, and the seams the workspace and the conflict window use.
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import type { AccesCollaborateur, MutationCollaboration } from '../../exchange/conflits/resolution';
import type { Conflit } from '../../exchange/conflits/types';
import type { EcrituresDistantes } from '../../workspace/source/sourceInstantane';
import { ClientCollaborateur, type EtatClient, type Reprise } from './client';
import { ecrituresCollaborateur } from './ecritures';
import { reseauHttp, type Reseau } from './reseau';
import { etiquetteAppareil } from './regles';
import { stockageNavigateur, type StockageClient } from './stockage';

export const PERIODE_SYNCHRONISATION_MS = 4_000;

export interface OptionsCollaborateur {
  actif: boolean;
  connecte: boolean;
  modules: readonly { table: string }[];
  publier(patch: Partial<EtatClient>): void;
  ajouterConflits(c: Conflit[]): void;
}

export interface Collaborateur {
  reseau: Reseau;
  stockage: StockageClient;
  etiquette: string;
  fileHorsLigne: readonly MutationCollaboration[];
  reprendre(): Promise<Reprise | null>;
  adopterConnexion(jeton: string, compte: EtatClient['compte'] & object, structure: unknown): Promise<void>;
  synchroniser(): void;
  deconnecter(message?: string): void;
  ecritures: EcrituresDistantes;
  acces: AccesCollaborateur;
}

export function useCollaborateur(o: OptionsCollaborateur): Collaborateur {
  const options = useRef(o);
  options.current = o;
  const [fileHorsLigne, setFile] = useState<readonly MutationCollaboration[]>([]);
  const client = useMemo(() => {
    const stockage = stockageNavigateur();
    const c = new ClientCollaborateur({
      reseau: reseauHttp(),
      stockage,
      modules: o.modules,
      publier: (patch) => {
        if (patch.file) setFile(patch.file);
        options.current.publier(patch);
      },
      ajouterConflits: (conflits) => options.current.ajouterConflits(conflits),
    });
    return { c, stockage };
    // One client for the page's life: the modules never change.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);
  useEffect(() => setFile(client.c.fileHorsLigne), [client]);

  const enService = o.actif && o.connecte;
  useEffect(() => {
    if (!enService) return;
    const minuterie = setInterval(() => void client.c.synchroniser(), PERIODE_SYNCHRONISATION_MS);
    return () => clearInterval(minuterie);
  }, [enService, client]);

  const deconnecter = useCallback((message?: string) => client.c.deconnecter(message), [client]);
  const ecritures = useMemo(() => ecrituresCollaborateur((d) => client.c.envoyer(d)), [client]);
  const acces = useMemo(() => client.c.acces(), [client]);
  return {
    reseau: useMemo(() => reseauHttp(), []),
    stockage: client.stockage,
    etiquette: useMemo(() => etiquetteAppareil(typeof navigator === 'undefined' ? '' : navigator.userAgent), []),
    fileHorsLigne,
    reprendre: useCallback(() => client.c.reprendre(), [client]),
    adopterConnexion: useCallback((j, compte, s) => client.c.adopterConnexion(j, compte, s), [client]),
    synchroniser: useCallback(() => void client.c.synchroniser(), [client]),
    deconnecter,
    ecritures,
    acces,
  };
}
