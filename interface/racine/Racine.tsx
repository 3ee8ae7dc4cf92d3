// The single top-level component: boots, picks the face, owns the state shared between screens and wires the
// navigation reducer to the shell. Rules live in navigation/, racine/ and layout/; this file only connects them.
import { useCallback, useEffect, useMemo, useReducer, useRef, useState } from 'react';
import { droitsDuRole } from '../access/droits';
import { useVeilleSession } from '../access/useVeilleSession';
import { texteFin } from '../access/veille';
import type { EntreeJournal } from '../data/modele/types';
import { MODULES } from '../data/modules/index';
import { FenetreConflits } from '../exchange/conflits/FenetreConflits';
import { resoudreConflit } from '../exchange/conflits/resolution';
import type { ChoixConflit, Conflit } from '../exchange/conflits/types';
import { usePartagePrincipal } from '../collaboration/principal/usePartagePrincipal';
import { useCollaborateur } from '../collaboration/collaborateur/useCollaborateur';
import type { EtatClient } from '../collaboration/collaborateur/client';
import { fusionnerStructure } from '../data/profil/structure';
import { Chargement, FaceConnexion, FaceInstallation, FaceRejoindre } from './faces/Faces';
import { texteErreur } from '../host/detection';
import { useClavier } from '../kit/layout/useClavier';
import { useDisposition } from '../kit/layout/useDisposition';
import { etatNavigationInitial, reduireNavigation } from './navigation/etat';
import { choisirFace } from './navigation/faces';
import type { CleEcran } from './navigation/types';
import { compterTables } from '../collaboration/etat';
import { ecrireSessionUid, RAISON_VERROU_MANUEL, type CompteVue } from '../access/comptes';
import type { Structure } from '../data/profil/structure';
import { demarrer, type ResultatDemarrage } from './demarrage';
import { compterParModule, creerProprietaire, dependancesReelles, genererExemples, lireComptesVue, lireJournalRecent } from './donnees';
import { ETAT_RACINE_INITIAL, type EtatRacine } from './etat';
import { useRetour } from './useRetour';
import { utilisateurActif } from '../data/journal/journal';
import { stockerStructure } from '../parametres/enregistrement';
import { messageEchecEnregistrement, MESSAGE_STRUCTURE_ENREGISTREE } from '../parametres/textes';
import { useAffichageFormulaires } from '../parametres/useAffichageFormulaires';
import { ContexteShellReact, type ContexteShell } from './shell/contexte';
import { Shell } from './shell/Shell';
import { useTheme } from '../kit/theme/useTheme';

export const MESSAGE_DECONNEXION_EQUIPE = "Vous avez été déconnecté de l'équipe.";

/** The collaborator client's view merged into the root's state; the counts follow the shown tables. */
function avecPatchCollaborateur(e: EtatRacine, patch: Partial<EtatClient>): EtatRacine {
  const x: EtatRacine = { ...e };
  if (patch.jeton !== undefined) x.jeton = patch.jeton;
  if (patch.compte !== undefined) x.compte = patch.compte;
  if (patch.enLigne !== undefined) x.enLigne = patch.enLigne;
  if (patch.messageRejoindre !== undefined) x.messageRejoindre = patch.messageRejoindre;
  if (patch.structure !== undefined) x.structure = fusionnerStructure(patch.structure);
  if (patch.tables !== undefined) {
    x.tables = patch.tables;
    x.comptages = compterTables(MODULES, patch.tables);
  }
  return x;
}

/** `demarrage`: the boot, when the caller started it before the first render so the database opens meanwhile. */
export function Racine({ demarrage }: { demarrage?: Promise<ResultatDemarrage> } = {}) {
  const [etat, setEtat] = useState<EtatRacine>(ETAT_RACINE_INITIAL);
  const [nav, envoyer] = useReducer(reduireNavigation, MODULES[0].id, etatNavigationInitial);
  const [journal, setJournal] = useState<EntreeJournal[]>([]);
  const disposition = useDisposition();
  useClavier();
  const [theme, basculerTheme] = useTheme(etat.compte?.id ?? null);
  const collaborateur = etat.info.estSecondaire;
  const droits = useMemo(() => droitsDuRole(etat.compte?.role), [etat.compte]);
  const etatCourant = useRef(etat);
  etatCourant.current = etat;
  const [affichage, reglerAffichage] = useAffichageFormulaires(
    disposition === 'telephone',
    etat.compte && !etat.verrouille ? etat.compte.id : undefined,
  );

  // The collaborator client lives for the whole page; it stays idle on the principal.
  const collab = useCollaborateur({
    actif: etat.info.estSecondaire,
    connecte: etat.jeton !== '' && etat.compte !== null,
    modules: MODULES,
    publier: useCallback((patch) => setEtat((e) => avecPatchCollaborateur(e, patch)), []),
    ajouterConflits: useCallback((conflits) => setEtat((e) => ({ ...e, conflits: [...e.conflits, ...conflits] })), []),
  });
  const reprendreCollaborateur = collab.reprendre;

  useEffect(() => {
    let vivant = true;
    void (demarrage ?? demarrer(dependancesReelles())).then(async (r) => {
      // A staff tab reloaded while signed in goes straight back to work while its session lives.
      const reprise = r.info.estSecondaire ? await reprendreCollaborateur() : null;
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
        comptages: reprise?.ok ? compterTables(MODULES, e.tables) : r.comptages,
      }));
    });
    return () => {
      vivant = false;
    };
  }, [demarrage, reprendreCollaborateur]);

  const recompter = useCallback(async () => {
    const e = etatCourant.current;
    try {
      const comptages = e.info.estSecondaire ? compterTables(MODULES, e.tables) : await compterParModule();
      setEtat((x) => ({ ...x, comptages }));
    } catch {
      /* keep the last counts: a failed read must not blank the dashboard */
    }
  }, []);

  // Arriving on a screen (menus, dashboard, back) refreshes what that screen shows.
  useEffect(() => {
    if (nav.visite === 0) return;
    window.scrollTo(0, 0);
    if (nav.ecran === 'accueil') void recompter();
    if (nav.ecran === 'journal') {
      lireJournalRecent(80).then(setJournal, () => setJournal([]));
    }
    if (nav.ecran === 'equipe') {
      lireComptesVue().then((comptes) => setEtat((e) => ({ ...e, comptes })), () => undefined);
    }
  }, [nav.visite, nav.ecran, recompter]);

  const aller = useCallback(
    (ecran: CleEcran, reinitialiser = false) =>
      envoyer({ type: 'naviguer', intention: { type: 'ecran', ecran, reinitialiser }, droits, collaborateur }),
    [droits, collaborateur],
  );

  const verrouiller = useCallback(() => {
    envoyer({ type: 'fermer-tiroirs' });
    if (etatCourant.current.info.estSecondaire) {
      collab.deconnecter(MESSAGE_DECONNEXION_EQUIPE);
      return;
    }
    ecrireSessionUid(null);
    setEtat((e) => ({ ...e, verrouille: true, raisonVerrou: RAISON_VERROU_MANUEL }));
  }, [collab.deconnecter]);

  // Inactivity and background watch: locks the principal, signs a collaborator out of the team.
  const redemarrerVeille = useVeilleSession(etat.compte !== null && !etat.verrouille, collaborateur, (cause) => {
    const texte = texteFin(cause, etatCourant.current.info.estSecondaire);
    if (etatCourant.current.info.estSecondaire) {
      collab.deconnecter(texte);
      return;
    }
    envoyer({ type: 'fermer-tiroirs' });
    ecrireSessionUid(null);
    setEtat((e) => ({ ...e, verrouille: true, raisonVerrou: texte }));
  });

  // Local sharing on the principal: server switch, snapshots, and the exchange cycle with collaborators.
  const partage = usePartagePrincipal({
    enService: etat.pret && !collaborateur,
    collaboration: etat.collaboration,
    invitations: etat.invitations,
    comptes: etat.comptes,
    structure: etat.structure,
    utilisateur: etat.compte?.identifiant,
    majEtat: useCallback((patch) => setEtat((e) => ({ ...e, ...patch })), []),
    recompter,
  });
  // Sharing must hand collaborators the new profile at once.
  const publierProfilAuxCollaborateurs = partage.publier;
  const afficherEquipe = partage.afficher;

  /** The settings screen's save path: adopt, store with its journal entry, then let collaborators know. */
  const enregistrerStructure = useCallback(
    async (structure: Structure, confirmation: string = MESSAGE_STRUCTURE_ENREGISTREE): Promise<string> => {
      setEtat((e) => ({ ...e, structure }));
      const e = etatCourant.current;
      try {
        await stockerStructure(structure, utilisateurActif(e.compte?.identifiant));
      } catch (erreur) {
        return messageEchecEnregistrement(erreur);
      }
      if (e.collaboration.actif) void publierProfilAuxCollaborateurs();
      return confirmation;
    },
    [publierProfilAuxCollaborateurs],
  );

  /** Sign-in success, reported by the PIN screen. */
  const surConnexion = useCallback(
    (compte: CompteVue) => {
      ecrireSessionUid(compte.id);
      redemarrerVeille();
      setEtat((e) => ({ ...e, compte, verrouille: false, raisonVerrou: '' }));
      envoyer({ type: 'ouvrir-accueil' });
    },
    [redemarrerVeille],
  );

  /** Owner set-up: account, profile and journal entry are stored together, then the home screen opens. */
  const surInstallation = useCallback(
    async (identifiant: string, pin: string, structure: Structure) => {
      const compte = (await creerProprietaire(identifiant, pin, structure)) as unknown as CompteVue;
      ecrireSessionUid(compte.id);
      redemarrerVeille();
      setEtat((e) => ({ ...e, compte, comptes: [compte], structure, verrouille: false, raisonVerrou: '' }));
      envoyer({ type: 'ouvrir-accueil' });
      void recompter();
    },
    [redemarrerVeille, recompter],
  );

  /** Settles the head of the conflict queue; null on success, else the sentence the window shows. */
  const resoudreTete = useCallback(
    async (c: Conflit, choix: ChoixConflit): Promise<string | null> => {
      const e = etatCourant.current;
      const r = await resoudreConflit(c, choix, {
        utilisateur: utilisateurActif(e.compte?.identifiant),
        estCollaborateur: e.info.estSecondaire,
        collaborateur: e.info.estSecondaire && e.jeton !== '' ? collab.acces : null,
      });
      if (!r.ok) return r.message;
      setEtat((x) => ({
        ...x,
        conflits: x.conflits[0] === c ? x.conflits.slice(1) : x.conflits.filter((y) => y !== c),
      }));
      // On the principal the outcome is one sentence of the team screen's message line.
      if (!e.info.estSecondaire) afficherEquipe(r.message);
      await recompter();
      return null;
    },
    [recompter, afficherEquipe, collab.acces],
  );

  /** Sign-in accepted on the join screen: the watch restarts, the home screen opens, the snapshot follows. */
  const surConnexionCollaborateur = useCallback(
    (jeton: string, compte: CompteVue, structure: unknown) => {
      redemarrerVeille();
      envoyer({ type: 'ouvrir-accueil' });
      void collab.adopterConnexion(jeton, compte, structure);
    },
    [redemarrerVeille, collab.adopterConnexion],
  );

  useRetour(
    {
      protectionOuverte: nav.navigationEnAttente !== null,
      sauvegardeOuverte: etat.sauvegardeOuverte,
      conflitsEnAttente: etat.conflits.length,
      tiroirOuvert: nav.tiroirModules || nav.tiroirPlus,
    },
    {
      'fermer-protection': () => envoyer({ type: 'continuer-saisie' }),
      'fermer-sauvegarde': () => setEtat((e) => ({ ...e, sauvegardeOuverte: false })),
      'vider-conflits': () => setEtat((e) => ({ ...e, conflits: [] })),
      'fermer-tiroirs': () => envoyer({ type: 'fermer-tiroirs' }),
      depilerHistorique: () => envoyer({ type: 'retour-historique' }),
    },
  );

  const face = choisirFace({ pret: etat.pret, collaborateur, compteCourant: etat.compte !== null, verrouille: etat.verrouille });
  if (face === 'chargement') return <Chargement />;
  if (face === 'rejoindre') {
    return (
      <FaceRejoindre
        structureNom={etat.info.structure_nom}
        codeInvitation={etat.info.codeInvitation}
        message={etat.messageRejoindre}
        reseau={collab.reseau}
        etiquette={collab.etiquette}
        stockerJeton={collab.stockage.ecrireJeton}
        onConnexion={(r) => surConnexionCollaborateur(r.jeton, r.compte, r.structure)}
      />
    );
  }
  if (face === 'installation') return <FaceInstallation onTerminer={surInstallation} />;
  if (face === 'connexion' || !etat.compte) {
    return <FaceConnexion raison={etat.raisonVerrou} comptes={etat.comptes} surConnexion={surConnexion} />;
  }

  const contexte: ContexteShell = {
    disposition,
    nav,
    droits,
    collaborateur,
    enLigne: etat.enLigne,
    compte: etat.compte,
    theme,
    modules: MODULES,
    comptages: etat.comptages,
    structure: etat.structure,
    formation: etat.formation,
    barreLateraleRepliee: etat.barreLateraleRepliee,
    journal,
    aller,
    ouvrirModule: (moduleId) =>
      envoyer({ type: 'naviguer', intention: { type: 'module', moduleId }, droits, collaborateur }),
    retour: () => window.dispatchEvent(new Event('korval-back')),
    basculerTiroir: (tiroir) => envoyer({ type: 'basculer-tiroir', tiroir }),
    fermerTiroirs: () => envoyer({ type: 'fermer-tiroirs' }),
    basculerTheme,
    verrouiller,
    basculerBarreLaterale: () => setEtat((e) => ({ ...e, barreLateraleRepliee: !e.barreLateraleRepliee })),
    quitterFormation: () => setEtat((e) => ({ ...e, formation: false })),
    continuerSaisie: () => envoyer({ type: 'continuer-saisie' }),
    quitterSansEnregistrer: () => envoyer({ type: 'quitter-sans-enregistrer' }),
    tablesCollaborateur: etat.tables,
    wifi: collaborateur
      ? {
          enAttente: collab.fileHorsLigne.length,
          synchroniser: collab.synchroniser,
          deconnecter: () => collab.deconnecter(MESSAGE_DECONNEXION_EQUIPE),
          ecritures: collab.ecritures,
        }
      : null,
    signalerDirty: (valeur) => envoyer({ type: 'dirty', valeur }),
    signalerSousVue: (valeur) => envoyer({ type: 'sous-vue', valeur }),
    donneesModifiees: () => {
      void recompter();
      partage.changementLocal();
    },
    entrainerFormulaire: (moduleId) => {
      setEtat((e) => ({ ...e, formation: true }));
      envoyer({ type: 'naviguer', intention: { type: 'module', moduleId }, droits, collaborateur });
    },
    chargerExemples: async () => {
      try {
        await genererExemples(etat.compte?.identifiant ?? '');
        await recompter();
        return null;
      } catch (e) {
        return `Chargement des exemples impossible : ${texteErreur(e)}`;
      }
    },
    recompter,
    modifierStructure: (structure) => setEtat((e) => ({ ...e, structure })),
    enregistrerStructure,
    affichage,
    reglerAffichage,
    sauvegardeOuverte: etat.sauvegardeOuverte,
    basculerSauvegarde: (sauvegardeOuverte) => setEtat((e) => ({ ...e, sauvegardeOuverte })),
    ajouterConflits: (conflits) => setEtat((e) => ({ ...e, conflits: [...e.conflits, ...conflits] })),
    partage,
  };
  return (
    <ContexteShellReact.Provider value={contexte}>
      <Shell />
      {etat.conflits.length > 0 && (
        <FenetreConflits
          file={etat.conflits}
          modules={MODULES}
          resoudre={resoudreTete}
          reporter={() => setEtat((e) => ({ ...e, conflits: [] }))}
        />
      )}
    </ContexteShellReact.Provider>
  );
}
