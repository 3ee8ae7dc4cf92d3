// Team screen: local collaboration at the top, then the message line, collaborator creation, the current invitation,
// the hand check of a code, the accounts, and the place of the synchronisation-package buttons.
import { useState, type ReactNode } from 'react';
import { IDENTITE_APPLICATION } from '../../host/marque';
import { partagerWhatsApp } from '../../host/partage';
import { paysDeStructure } from '../../data/profil/structure';
import type { Structure } from '../../data/profil/structure';
import { nomDuCompte, type CompteVue } from '../comptes';
import type { EquipeEnService } from './contrat';
import { BlocInvitation } from './BlocInvitation';
import { apresCreation } from './collaborateurs';
import { FormulaireCollaborateur, type ValeursFormulaire } from './FormulaireCollaborateur';
import { messageInvitation } from './invitations';
import { TableComptes } from './TableComptes';
import { useActionsEquipe } from './useActionsEquipe';
import './equipe.css';

async function copier(texte: string): Promise<boolean> {
  try {
    await navigator.clipboard.writeText(texte);
    return true;
  } catch {
    return false;
  }
}

export interface ProprietesEquipe {
  equipe: EquipeEnService;
  compte: CompteVue;
  structure: Structure;
  telephone: boolean;
  /** The local collaboration panel (switch, connected devices), given by the root. */
  panneauCollaboration: ReactNode;
  /** The synchronisation-package buttons, given by the root. */
  boutonsPaquet: ReactNode;
}

export function EcranEquipe(c: ProprietesEquipe) {
  const p = c.equipe;
  const [valeurs, setValeurs] = useState<ValeursFormulaire>(() => ({
    nomComplet: '',
    identifiant: '',
    motDePasse: '',
    pin: '',
    role: 'operateur',
    telephone: `${paysDeStructure(c.structure).indicatif} `,
    nomWifi: 'Wi-Fi Équipe',
  }));
  const [code, setCode] = useState('');
  const actions = useActionsEquipe(p, c.compte.identifiant);

  const proprietaire = p.comptes.find((x) => x.role === 'proprietaire') ?? c.compte;
  const invitation = p.invitationCourante;
  const message = invitation ? messageInvitation(IDENTITE_APPLICATION.nom, invitation, valeurs.nomWifi, nomDuCompte(proprietaire)) : '';

  const creer = async () => {
    const soumises = valeurs;
    if (await actions.creer(soumises)) setValeurs((v) => apresCreation(v, soumises));
  };

  return (
    <section className="korval-ecran korval-equipe" data-testid="ecran-equipe">
      {!c.telephone && <h2 className="korval-ecran-titre">Équipe &amp; Wi-Fi local</h2>}
      {c.panneauCollaboration}
      <div className="korval-equipe-message" data-testid="message-equipe" role="status" aria-live="polite">
        {p.message}
      </div>
      <FormulaireCollaborateur
        valeurs={valeurs}
        changer={setValeurs}
        creer={() => void creer()}
        occupe={actions.occupe}
        sansInvitation={actions.refusInvitation}
      />
      {invitation && actions.refusInvitation === null && (
        <BlocInvitation
          invitation={invitation}
          message={message}
          copierLien={() =>
            void copier(invitation.lien_local).then((ok) => ok && p.afficher("Lien d'invitation exact copié dans le presse-papiers."))
          }
          copierMessage={() => void copier(message).then((ok) => ok && p.afficher("Message d'invitation copié dans le presse-papiers."))}
          whatsapp={() => void partagerWhatsApp(message, invitation.telephone_whatsapp).then((r) => p.afficher(r.message))}
        />
      )}
      <section className="korval-equipe-carte" aria-labelledby="equipe-titre-code">
        <h3 id="equipe-titre-code">Vérifier un code d'invitation (15 minutes)</h3>
        <form
          className="korval-equipe-ligne"
          onSubmit={(e) => {
            e.preventDefault();
            void actions.verifier(code).then((ok) => ok && setCode(''));
          }}
        >
          <input
            type="text"
            inputMode="numeric"
            maxLength={6}
            aria-label="Code d'invitation à vérifier"
            placeholder="Code à 6 chiffres"
            data-testid="input-rejoindre-code"
            value={code}
            onChange={(e) => setCode(e.target.value.replace(/\D/g, '').slice(0, 6))}
          />
          <button type="submit" className="korval-bouton-principal" data-testid="btn-valider-code">
            Valider l'invitation
          </button>
        </form>
      </section>
      <TableComptes comptes={p.comptes} inviter={(x) => void actions.inviter(x)} basculer={(x) => void actions.basculer(x)} />
      <section className="korval-equipe-carte" data-testid="emplacement-paquets-sync" aria-labelledby="equipe-titre-paquets">
        <h3 id="equipe-titre-paquets">Paquets de synchronisation (.json)</h3>
        <div className="korval-equipe-actions">{c.boutonsPaquet}</div>
      </section>
    </section>
  );
}
