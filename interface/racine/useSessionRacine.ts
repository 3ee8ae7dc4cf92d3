// Signing in, setting up, locking and the inactivity watch: the principal locks, a collaborator's browser leaves
// the team.
import { useCallback, type Dispatch } from 'react';
import { ecrireSessionUid, RAISON_VERROU_MANUEL, type CompteVue } from '../access/comptes';
import { useVeilleSession } from '../access/useVeilleSession';
import { texteFin } from '../access/veille';
import type { Structure } from '../data/profil/structure';
import { creerProprietaire } from './donnees';
import type { ActionNavigation } from './navigation/etat';
import type { useEtatRacine } from './useEtatRacine';

export const MESSAGE_DECONNEXION_EQUIPE = "Vous avez été déconnecté de l'équipe.";

export function useSessionRacine(r: ReturnType<typeof useEtatRacine>, envoyer: Dispatch<ActionNavigation>) {
  const { etat, setEtat, etatCourant, clientCollaborateur, recompter } = r;
  const collaborateur = etat.info.estCollaborateur;
  const deconnecter = clientCollaborateur.deconnecter;

  const verrouiller = useCallback(() => {
    envoyer({ type: 'fermer-tiroirs' });
    if (etatCourant.current.info.estCollaborateur) {
      deconnecter(MESSAGE_DECONNEXION_EQUIPE);
      return;
    }
    ecrireSessionUid(null);
    setEtat((e) => ({ ...e, verrouille: true, raisonVerrou: RAISON_VERROU_MANUEL }));
  }, [deconnecter, envoyer, etatCourant, setEtat]);

  const redemarrerVeille = useVeilleSession(etat.compte !== null && !etat.verrouille, collaborateur, (cause) => {
    const texte = texteFin(cause, etatCourant.current.info.estCollaborateur);
    if (etatCourant.current.info.estCollaborateur) {
      deconnecter(texte);
      return;
    }
    envoyer({ type: 'fermer-tiroirs' });
    ecrireSessionUid(null);
    setEtat((e) => ({ ...e, verrouille: true, raisonVerrou: texte }));
  });

  /** Sign-in success, reported by the PIN screen. */
  const surConnexion = useCallback(
    (compte: CompteVue) => {
      ecrireSessionUid(compte.id);
      redemarrerVeille();
      setEtat((e) => ({ ...e, compte, verrouille: false, raisonVerrou: '' }));
      envoyer({ type: 'ouvrir-accueil' });
    },
    [redemarrerVeille, envoyer, setEtat],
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
    [redemarrerVeille, recompter, envoyer, setEtat],
  );

  /** Sign-in accepted on the join screen: the watch restarts, the home screen opens, the snapshot follows. */
  const adopterConnexion = clientCollaborateur.adopterConnexion;
  const surConnexionCollaborateur = useCallback(
    (jeton: string, compte: CompteVue, structure: unknown) => {
      redemarrerVeille();
      envoyer({ type: 'ouvrir-accueil' });
      void adopterConnexion(jeton, compte, structure);
    },
    [redemarrerVeille, adopterConnexion, envoyer],
  );

  return { verrouiller, surConnexion, surInstallation, surConnexionCollaborateur };
}
