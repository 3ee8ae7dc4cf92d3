// The state the root shares between screens: the boot, the collaborator client that lives for the whole page
// (idle on the principal), and the per-module counts.
import { useCallback, useEffect, useRef, useState } from 'react';
import type { EtatClient } from '../collaboration/collaborateur/client';
import { useCollaborateur } from '../collaboration/collaborateur/useCollaborateur';
import { compterTables } from '../collaboration/etat';
import { MODULES } from '../data/modules/index';
import { fusionnerStructure } from '../data/profil/structure';
import { demarrer, type ResultatDemarrage } from './demarrage';
import { compterParModule, dependancesReelles, preparerConnexion } from './donnees';
import { ETAT_RACINE_INITIAL, type EtatRacine } from './etat';

/** The collaborator client's view merged into the root's state; the counts follow the shown tables. */
function avecPatchCollaborateur(e: EtatRacine, patch: Partial<EtatClient>): EtatRacine {
  const x: EtatRacine = { ...e };
  if (patch.jeton !== undefined) x.jeton = patch.jeton;
  if (patch.compte !== undefined) x.compte = patch.compte;
  if (patch.enLigne !== undefined) x.enLigne = patch.enLigne;
  if (patch.messageRejoindre !== undefined) x.messageRejoindre = patch.messageRejoindre;
  if (patch.structure !== undefined) x.structure = fusionnerStructure(patch.structure);
  if (patch.pieces !== undefined) x.pieces = patch.pieces;
  if (patch.tables !== undefined) {
    x.tables = patch.tables;
    x.comptages = compterTables(MODULES, patch.tables);
  }
  return x;
}

export function useEtatRacine(demarrage?: Promise<ResultatDemarrage>) {
  const [etat, setEtat] = useState<EtatRacine>(ETAT_RACINE_INITIAL);
  const etatCourant = useRef(etat);
  etatCourant.current = etat;

  const clientCollaborateur = useCollaborateur({
    actif: etat.info.estCollaborateur,
    connecte: etat.jeton !== '' && etat.compte !== null,
    modules: MODULES,
    publier: useCallback((patch) => setEtat((e) => avecPatchCollaborateur(e, patch)), []),
    ajouterConflits: useCallback((conflits) => setEtat((e) => ({ ...e, conflits: [...e.conflits, ...conflits] })), []),
  });
  const reprendreCollaborateur = clientCollaborateur.reprendre;
  const preparerStockage = clientCollaborateur.stockage.preparer;

  const recompter = useCallback(async () => {
    const e = etatCourant.current;
    try {
      const comptages = e.info.estCollaborateur ? compterTables(MODULES, e.tables) : await compterParModule();
      setEtat((x) => ({ ...x, comptages }));
    } catch {
      /* keep the last counts: a failed read must not blank the dashboard */
    }
  }, []);

  useEffect(() => {
    let vivant = true;
    void (demarrage ?? demarrer(dependancesReelles())).then(async (r) => {
      // A staff tab reloaded while signed in goes straight back to work while its session lives, with the offline
      // queues as last written, even by a browser that was killed since.
      if (r.info.estCollaborateur) await preparerStockage();
      const reprise = r.info.estCollaborateur ? await reprendreCollaborateur() : null;
      if (!vivant) return;
      setEtat((e) => ({
        ...e,
        pret: true,
        info: r.info,
        comptes: r.comptes,
        compte: reprise?.ok ? reprise.compte : r.choix.compte,
        messageRejoindre: reprise && !reprise.ok ? reprise.message : e.messageRejoindre,
        verrouille: r.choix.verrouille,
        raisonVerrou: r.choix.raison,
        structure: reprise?.ok ? fusionnerStructure(reprise.structure) : r.structure,
        telephoneEquipe: r.telephoneEquipe,
        invitations: r.invitations,
        collaboration: r.collaboration,
        comptages: reprise?.ok ? compterTables(MODULES, e.tables) : e.comptages,
      }));
      // The counts are not needed by the first face: read after it, from the counts kept with the writes; then the
      // tables are read ahead and the dashboard's figures computed while the person signs in.
      if (!r.info.estCollaborateur) {
        void recompter()
          .then(preparerConnexion)
          .catch(() => undefined);
      }
    });
    return () => {
      vivant = false;
    };
  }, [demarrage, reprendreCollaborateur, preparerStockage, recompter]);

  return { etat, setEtat, etatCourant, clientCollaborateur, recompter };
}
