// The four values the shell and the screens read, each rebuilt only when what it holds changes.
import { useCallback, useMemo, type Dispatch } from 'react';
import { droitsDuRole } from '../access/droits';
import type { CollaborationPrincipal } from '../collaboration/principal/useCollaborationPrincipal';
import { utilisateurActif } from '../data/journal/journal';
import type { EntreeJournal } from '../data/modele/types';
import { MODULES } from '../data/modules/index';
import type { Structure } from '../data/profil/structure';
import { texteErreur } from '../host/detection';
import type { Disposition } from '../kit/layout/disposition';
import { useTheme } from '../kit/theme/useTheme';
import { stockerStructure } from '../parametres/enregistrement';
import { messageEchecEnregistrement, MESSAGE_STRUCTURE_ENREGISTREE } from '../parametres/textes';
import { useAffichageFormulaires } from '../parametres/useAffichageFormulaires';
import { genererExemples } from './donnees';
import type { ActionNavigation, EtatNavigation } from './navigation/etat';
import type { CleEcran } from './navigation/types';
import type { ContexteAffichage, ContexteDonnees, ContexteNavigation, ContexteSession } from './shell/contexte';
import type { useEtatRacine } from './useEtatRacine';
import { MESSAGE_DECONNEXION_EQUIPE } from './useSessionRacine';

interface Entrees {
  racine: ReturnType<typeof useEtatRacine>;
  nav: EtatNavigation;
  envoyer: Dispatch<ActionNavigation>;
  disposition: Disposition;
  journal: EntreeJournal[];
  collaborationPrincipal: CollaborationPrincipal;
  verrouiller(): void;
}

export function useContextesRacine({ racine, nav, envoyer, disposition, journal, collaborationPrincipal, verrouiller }: Entrees) {
  const { etat, setEtat, etatCourant, clientCollaborateur, recompter } = racine;
  const collaborateur = etat.info.estCollaborateur;
  const droits = useMemo(() => droitsDuRole(etat.compte?.role), [etat.compte]);
  const [theme, basculerTheme] = useTheme(etat.compte?.id ?? null);
  const [affichage, reglerAffichage] = useAffichageFormulaires(
    disposition === 'telephone',
    etat.compte && !etat.verrouille ? etat.compte.id : undefined,
  );

  const aller = useCallback(
    (ecran: CleEcran, reinitialiser = false) =>
      envoyer({ type: 'naviguer', intention: { type: 'ecran', ecran, reinitialiser }, droits, collaborateur }),
    [droits, collaborateur, envoyer],
  );
  const ouvrirModule = useCallback(
    (moduleId: string) => envoyer({ type: 'naviguer', intention: { type: 'module', moduleId }, droits, collaborateur }),
    [droits, collaborateur, envoyer],
  );

  const navigation = useMemo<ContexteNavigation>(
    () => ({
      nav,
      aller,
      ouvrirModule,
      retour: () => window.dispatchEvent(new Event('korval-back')),
      basculerTiroir: (tiroir) => envoyer({ type: 'basculer-tiroir', tiroir }),
      fermerTiroirs: () => envoyer({ type: 'fermer-tiroirs' }),
      continuerSaisie: () => envoyer({ type: 'continuer-saisie' }),
      quitterSansEnregistrer: () => envoyer({ type: 'quitter-sans-enregistrer' }),
      signalerDirty: (valeur) => envoyer({ type: 'dirty', valeur }),
      signalerSousVue: (valeur) => envoyer({ type: 'sous-vue', valeur }),
    }),
    [nav, aller, ouvrirModule, envoyer],
  );

  const { fileHorsLigne, synchroniser, deconnecter, ecritures } = clientCollaborateur;
  const liaison = useMemo(
    () =>
      collaborateur
        ? { enAttente: fileHorsLigne.length, synchroniser, deconnecter: () => deconnecter(MESSAGE_DECONNEXION_EQUIPE), ecritures }
        : null,
    [collaborateur, fileHorsLigne.length, synchroniser, deconnecter, ecritures],
  );
  const session = useMemo<ContexteSession | null>(
    () =>
      etat.compte && {
        compte: etat.compte,
        droits,
        collaborateur,
        enLigne: etat.enLigne,
        verrouiller,
        tablesCollaborateur: etat.tables,
        piecesCollaborateur: etat.pieces,
        liaison,
      },
    [etat.compte, droits, collaborateur, etat.enLigne, verrouiller, etat.tables, etat.pieces, liaison],
  );

  const affichageCtx = useMemo<ContexteAffichage>(
    () => ({
      disposition,
      theme,
      basculerTheme,
      barreLateraleRepliee: etat.barreLateraleRepliee,
      basculerBarreLaterale: () => setEtat((e) => ({ ...e, barreLateraleRepliee: !e.barreLateraleRepliee })),
      affichage,
      reglerAffichage,
    }),
    [disposition, theme, basculerTheme, etat.barreLateraleRepliee, setEtat, affichage, reglerAffichage],
  );

  /** The settings screen's save path: adopt, store with its journal entry, then let collaborators know. */
  const publierProfil = collaborationPrincipal.publier;
  const enregistrerStructure = useCallback(
    async (structure: Structure, confirmation: string = MESSAGE_STRUCTURE_ENREGISTREE): Promise<string> => {
      setEtat((e) => ({ ...e, structure }));
      const e = etatCourant.current;
      try {
        await stockerStructure(structure, utilisateurActif(e.compte?.identifiant));
      } catch (erreur) {
        return messageEchecEnregistrement(erreur);
      }
      if (e.collaboration.actif) void publierProfil();
      return confirmation;
    },
    [publierProfil, setEtat, etatCourant],
  );

  const donnees = useMemo<ContexteDonnees>(
    () => ({
      modules: MODULES,
      comptages: etat.comptages,
      structure: etat.structure,
      formation: etat.formation,
      quitterFormation: () => setEtat((e) => ({ ...e, formation: false })),
      entrainerFormulaire: (moduleId) => {
        setEtat((e) => ({ ...e, formation: true }));
        ouvrirModule(moduleId);
      },
      journal,
      recompter,
      donneesModifiees: () => {
        void recompter();
        collaborationPrincipal.changementLocal();
      },
      chargerExemples: async () => {
        try {
          await genererExemples(etatCourant.current.compte?.identifiant ?? '');
          await recompter();
          return null;
        } catch (e) {
          return `Chargement des exemples impossible : ${texteErreur(e)}`;
        }
      },
      modifierStructure: (structure) => setEtat((e) => ({ ...e, structure })),
      enregistrerStructure,
      sauvegardeOuverte: etat.sauvegardeOuverte,
      basculerSauvegarde: (sauvegardeOuverte) => setEtat((e) => ({ ...e, sauvegardeOuverte })),
      ajouterConflits: (conflits) => setEtat((e) => ({ ...e, conflits: [...e.conflits, ...conflits] })),
      collaborationPrincipal,
    }),
    [
      etat.comptages,
      etat.structure,
      etat.formation,
      etat.sauvegardeOuverte,
      journal,
      recompter,
      collaborationPrincipal,
      enregistrerStructure,
      ouvrirModule,
      setEtat,
      etatCourant,
    ],
  );

  return { navigation, session, affichage: affichageCtx, donnees, droits, collaborateur };
}
