// What the team screen's buttons do to accounts and invitations: validate, store with the journal entry, keep the
// root's lists in step, publish to the local server while collaboration runs, and say it in one sentence.
import { useState } from 'react';
import { texteErreur } from '../../host/detection';
import { utilisateurActif } from '../../data/journal/journal';
import type { CompteVue } from '../comptes';
import type { EquipeEnService } from './contrat';
import {
  construireCollaborateur,
  estProprietaire,
  messageBascule,
  MESSAGE_COLLABORATEUR_SANS_INVITATION,
  messageCollaborateurCree,
  messageInvitationRenouvelee,
  refusFormulaire,
  verifierCodeManuel,
  type FormulaireCollaborateur,
} from './collaborateurs';
import { ajouterInvitation, creerInvitation, refusAdresseInvitation } from './invitations';
import { basculerActivite, stockerCodeValide, stockerInvitations, stockerNouveauCollaborateur } from './stockage';

const echec = (e: unknown) => `Enregistrement impossible : ${texteErreur(e)}`;

export function useActionsEquipe(p: EquipeEnService, identifiant: string) {
  const [occupe, setOccupe] = useState(false);
  const utilisateur = utilisateurActif(identifiant);
  /** Why an invitation cannot reach a phone right now, or null. */
  const refusInvitation = () => refusAdresseInvitation(p.collaboration.actif, p.adresseInvitation());

  /** Resolves true when the account was created, so the screen empties the secret fields. */
  const creer = async (f: FormulaireCollaborateur): Promise<boolean> => {
    const refus = refusFormulaire(f, p.comptes);
    if (refus) {
      p.afficher(refus);
      return false;
    }
    setOccupe(true);
    try {
      const compte = await construireCollaborateur(f);
      const refus = refusInvitation();
      if (refus) {
        // The account is worth keeping: the owner invites it from its row once sharing runs.
        await stockerNouveauCollaborateur(compte, p.invitations, utilisateur);
        await p.rechargerComptes();
        await p.publier();
        p.afficher(`${MESSAGE_COLLABORATEUR_SANS_INVITATION} ${refus}`);
        return true;
      }
      const invitation = creerInvitation(
        compte.id,
        compte.identifiant,
        compte.nom_complet,
        compte.telephone_whatsapp,
        p.adresseInvitation(),
      );
      const liste = ajouterInvitation(p.invitations, invitation);
      await stockerNouveauCollaborateur(compte, liste, utilisateur);
      p.adopterInvitations(liste, invitation);
      await p.rechargerComptes();
      await p.publier();
      p.afficher(messageCollaborateurCree(invitation.code));
      return true;
    } catch (e) {
      p.afficher(echec(e));
      return false;
    } finally {
      setOccupe(false);
    }
  };

  const inviter = async (c: CompteVue) => {
    const refus = refusInvitation();
    if (refus) {
      p.afficher(refus);
      return;
    }
    const nom = typeof c.nom_complet === 'string' ? c.nom_complet : '';
    const telephone = typeof c.telephone_whatsapp === 'string' ? c.telephone_whatsapp : '';
    const invitation = creerInvitation(c.id, c.identifiant, nom, telephone, p.adresseInvitation());
    const liste = ajouterInvitation(p.invitations, invitation);
    try {
      await stockerInvitations(liste);
    } catch (e) {
      p.afficher(echec(e));
      return;
    }
    p.adopterInvitations(liste, invitation);
    await p.publier();
    p.afficher(messageInvitationRenouvelee(nom, invitation.code));
  };

  const basculer = async (c: CompteVue) => {
    if (estProprietaire(c)) return;
    let modifie: CompteVue | null;
    try {
      modifie = await basculerActivite(c.id, utilisateur);
    } catch (e) {
      p.afficher(echec(e));
      return;
    }
    if (!modifie) return;
    await p.rechargerComptes();
    // The server drops the revoked account's sessions when the snapshot arrives; the cycle picks that up at once.
    await p.publier();
    await p.synchroniser();
    p.afficher(messageBascule(modifie.identifiant, modifie.actif === true));
  };

  /** Resolves true when the code was accepted, so the screen empties the field. */
  const verifier = async (saisie: string): Promise<boolean> => {
    const r = verifierCodeManuel(p.invitations, saisie);
    if (!r.ok) {
      p.afficher(r.message);
      return false;
    }
    try {
      await stockerCodeValide(r.liste, r.invitation);
    } catch (e) {
      p.afficher(echec(e));
      return false;
    }
    p.adopterInvitations(r.liste);
    p.afficher(r.message);
    return true;
  };

  return { occupe, refusInvitation: refusInvitation(), creer, inviter, basculer, verifier };
}
