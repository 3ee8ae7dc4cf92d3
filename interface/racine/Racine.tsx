// The single top-level component: picks the face and composes the root's concerns (state and boot, session,
// navigation, local collaboration, conflicts) into the four contexts the shell and the screens read. Rules live in
// navigation/ and the use*Racine hooks; this file only connects them.
import { lazy, Suspense, useCallback, useEffect, useMemo, useReducer, useState } from 'react';
import { lireComptesVue } from '../access/comptes';
import { useCollaborationPrincipal } from '../collaboration/principal/useCollaborationPrincipal';
import { utilisateurActif } from '../data/journal/journal';
import type { EntreeJournal } from '../data/modele/types';
import { MODULES } from '../data/modules/index';
import { resoudreConflit } from '../exchange/conflits/resolution';
import { demarrerCalendrier } from '../exchange/sauvegarde/auto/calendrier';
import { estDuCompte, type ChoixConflit, type Conflit } from '../exchange/conflits/types';
import { useClavier } from '../kit/layout/useClavier';
import { useDisposition } from '../kit/layout/useDisposition';
import type { ResultatDemarrage } from './demarrage';
import { lireJournalRecent } from './donnees';
import { Chargement, FaceConnexion, FaceInstallation, FaceRejoindre } from './faces/Faces';
import { etatNavigationInitial, reduireNavigation } from './navigation/etat';
import { choisirFace } from './navigation/faces';
import { ContexteAffichageReact, ContexteDonneesReact, ContexteNavigationReact, ContexteSessionReact } from './shell/contexte';
import { chargerShell } from './shell/chargeurShell';
import { useContextesRacine } from './useContextesRacine';
import { useEtatRacine } from './useEtatRacine';
import { useRetour } from './useRetour';
import { useSessionRacine } from './useSessionRacine';

const Shell = lazy(() => chargerShell().then((m) => ({ default: m.Shell })));
const FenetreConflits = lazy(() => chargerShell().then((m) => ({ default: m.FenetreConflits })));

/** `demarrage`: the boot, when the caller started it before the first render so the database opens meanwhile. */
export function Racine({ demarrage }: { demarrage?: Promise<ResultatDemarrage> } = {}) {
  const racine = useEtatRacine(demarrage);
  const { etat, setEtat, etatCourant, clientCollaborateur, recompter } = racine;
  const collaborateur = etat.info.estCollaborateur;
  const [nav, envoyer] = useReducer(reduireNavigation, MODULES[0].id, etatNavigationInitial);
  const [journal, setJournal] = useState<EntreeJournal[]>([]);
  const disposition = useDisposition();
  useClavier();
  const session = useSessionRacine(racine, envoyer);

  // Automatic backups run on the owner's computer once its database is open, whoever is signed in.
  useEffect(() => (etat.pret && !collaborateur ? demarrerCalendrier() : undefined), [etat.pret, collaborateur]);

  // Arriving on a screen (menus, dashboard, back) refreshes what that screen shows.
  useEffect(() => {
    if (nav.visite === 0) return;
    window.scrollTo(0, 0);
    if (nav.ecran === 'accueil') void recompter();
    if (nav.ecran === 'journal') lireJournalRecent(80).then(setJournal, () => setJournal([]));
    if (nav.ecran === 'equipe')
      lireComptesVue().then(
        (comptes) => setEtat((e) => ({ ...e, comptes })),
        () => undefined,
      );
  }, [nav.visite, nav.ecran, recompter, setEtat]);

  // Local collaboration on the principal: server switch, snapshots, and the exchange cycle with collaborators.
  const collaborationPrincipal = useCollaborationPrincipal({
    enService: etat.pret && !collaborateur,
    collaboration: etat.collaboration,
    invitations: etat.invitations,
    comptes: etat.comptes,
    structure: etat.structure,
    utilisateur: etat.compte?.identifiant,
    majEtat: useCallback((patch) => setEtat((e) => ({ ...e, ...patch })), [setEtat]),
    recompter,
  });

  /** Settles the head of the conflict queue; null on success, else the sentence the window shows. */
  const { afficher: afficherEquipe } = collaborationPrincipal;
  const resoudreTete = useCallback(
    async (c: Conflit, choix: ChoixConflit): Promise<string | null> => {
      const e = etatCourant.current;
      const r = await resoudreConflit(c, choix, {
        utilisateur: utilisateurActif(e.compte?.identifiant),
        estCollaborateur: e.info.estCollaborateur,
        collaborateur: e.info.estCollaborateur && e.jeton !== '' ? clientCollaborateur.acces : null,
      });
      if (!r.ok) return r.message;
      setEtat((x) => ({ ...x, conflits: x.conflits[0] === c ? x.conflits.slice(1) : x.conflits.filter((y) => y !== c) }));
      // On the principal the outcome is one sentence of the team screen's message line.
      if (!e.info.estCollaborateur) afficherEquipe(r.message);
      await recompter();
      return null;
    },
    [recompter, afficherEquipe, clientCollaborateur.acces, etatCourant, setEtat],
  );

  // A staff phone shared by several accounts keeps each one's refused changes for that account's next sign-in.
  const compteCourant = etat.compte?.id;
  const conflitsVisibles = useMemo(() => etat.conflits.filter((c) => estDuCompte(c, compteCourant)), [etat.conflits, compteCourant]);
  const reporterConflits = useCallback(
    () => setEtat((e) => ({ ...e, conflits: e.conflits.filter((c) => !estDuCompte(c, compteCourant)) })),
    [setEtat, compteCourant],
  );

  useRetour(
    {
      protectionOuverte: nav.navigationEnAttente !== null,
      sauvegardeOuverte: etat.sauvegardeOuverte,
      conflitsEnAttente: conflitsVisibles.length,
      tiroirOuvert: nav.tiroirModules || nav.tiroirPlus,
    },
    {
      'fermer-protection': () => envoyer({ type: 'continuer-saisie' }),
      'fermer-sauvegarde': () => setEtat((e) => ({ ...e, sauvegardeOuverte: false })),
      'vider-conflits': reporterConflits,
      'fermer-tiroirs': () => envoyer({ type: 'fermer-tiroirs' }),
      depilerHistorique: () => envoyer({ type: 'retour-historique' }),
    },
  );

  const contextes = useContextesRacine({
    racine,
    nav,
    envoyer,
    disposition,
    journal,
    collaborationPrincipal,
    verrouiller: session.verrouiller,
  });

  const face = choisirFace({ pret: etat.pret, collaborateur, compteCourant: etat.compte !== null, verrouille: etat.verrouille });
  if (face === 'chargement') return <Chargement />;
  if (face === 'rejoindre') {
    return (
      <FaceRejoindre
        structureNom={etat.info.structure_nom}
        codeInvitation={etat.info.codeInvitation}
        message={etat.messageRejoindre}
        reseau={clientCollaborateur.reseau}
        etiquette={clientCollaborateur.etiquette}
        stockerJeton={clientCollaborateur.stockage.ecrireJeton}
        onConnexion={(r) => session.surConnexionCollaborateur(r.jeton, r.compte, r.structure)}
      />
    );
  }
  if (face === 'installation') return <FaceInstallation onTerminer={session.surInstallation} />;
  if (face === 'connexion' || !contextes.session) {
    return <FaceConnexion raison={etat.raisonVerrou} comptes={etat.comptes} surConnexion={session.surConnexion} />;
  }

  return (
    <ContexteNavigationReact.Provider value={contextes.navigation}>
      <ContexteSessionReact.Provider value={contextes.session}>
        <ContexteAffichageReact.Provider value={contextes.affichage}>
          <ContexteDonneesReact.Provider value={contextes.donnees}>
            <Suspense fallback={<Chargement />}>
              <Shell />
              {conflitsVisibles.length > 0 && (
                <FenetreConflits file={conflitsVisibles} modules={MODULES} resoudre={resoudreTete} reporter={reporterConflits} />
              )}
            </Suspense>
          </ContexteDonneesReact.Provider>
        </ContexteAffichageReact.Provider>
      </ContexteSessionReact.Provider>
    </ContexteNavigationReact.Provider>
  );
}
