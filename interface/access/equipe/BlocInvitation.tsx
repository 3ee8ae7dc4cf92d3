// The current invitation: code, exact link, the message to send, its three ways out, and the QR Code of the link.
import { Icone } from '../../kit/icone/Icone';
import type { Invitation } from './invitations';
import { qrCodeSvg } from './qr/svg';
import { useMemo } from 'react';

interface Props {
  invitation: Invitation;
  message: string;
  copierLien(): void;
  copierMessage(): void;
  whatsapp(): void;
}

export function BlocInvitation({ invitation, message, copierLien, copierMessage, whatsapp }: Props) {
  const qr = useMemo(() => qrCodeSvg(invitation.lien_local, 200), [invitation.lien_local]);
  return (
    <section className="korval-equipe-carte korval-equipe-invitation" data-testid="bloc-invitation" aria-label="Invitation en cours">
      <div className="korval-equipe-invitation-texte">
        <p>
          Code d'invitation 15 minutes : <strong data-testid="code-invitation-genere">{invitation.code}</strong>
        </p>
        <p className="korval-equipe-lien">
          Lien exact : <code data-testid="lien-invitation-genere">{invitation.lien_local}</code>
        </p>
        <pre className="korval-equipe-message-invitation">{message}</pre>
        <div className="korval-equipe-actions">
          <button type="button" className="korval-bouton" onClick={copierLien}>
            <Icone nom="copier" taille={18} />
            Copier le lien
          </button>
          <button type="button" className="korval-bouton" onClick={copierMessage}>
            <Icone nom="copier" taille={18} />
            Copier l'invitation
          </button>
          <button type="button" className="korval-bouton" onClick={whatsapp}>
            <Icone nom="partage" taille={18} />
            Envoyer sur WhatsApp
          </button>
        </div>
      </div>
      <figure className="korval-equipe-qr">
        <img src={qr} width={176} height={176} alt={`QR Code invitation ${invitation.code}`} data-testid="qr-invitation-wifi" />
        <figcaption>Scanner pour rejoindre</figcaption>
      </figure>
    </section>
  );
}
