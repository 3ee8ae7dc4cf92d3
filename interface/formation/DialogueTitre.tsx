import { useRef, useState } from 'react';
import { usePiegeFocus } from '../kit/accessibilite/usePiegeFocus';
import { MARQUE } from '../host/marque';
import { IMAGE_CACHET_MARQUE, IMAGE_LOGO_MARQUE, IMAGE_SIGNATURE_MARQUE } from '../host/marqueImages';
import { enregistrerTitre } from './sortieTitre';
import { enTeteDialogueTitre, intituleTitre, ligneFaitABrazzaville, phraseApercu, type TitreOfficiel } from './titre';

export function DialogueTitre({ titre: t, assistance, fermer }: { titre: TitreOfficiel; assistance: string | null; fermer(): void }) {
  const bouton = useRef<HTMLButtonElement>(null);
  const [occupe, setOccupe] = useState(false);
  const [message, setMessage] = useState('');
  const cadre = usePiegeFocus<HTMLDivElement>({ initial: bouton, echap: fermer });

  const telecharger = async () => {
    setOccupe(true);
    setMessage('Génération du titre PDF…');
    const r = await enregistrerTitre(t, assistance);
    setOccupe(false);
    setMessage(r.message);
  };

  return (
    <div className="korval-voile-modal" onClick={fermer}>
      <div
        className="korval-modal korval-modal-titre"
        role="dialog"
        aria-modal="true"
        aria-label="Titre officiel KORVAL"
        data-testid="dialogue-titre"
        ref={cadre}
        onClick={(ev) => ev.stopPropagation()}
      >
        <div className="korval-modal-titre-haut">
          <h2>{enTeteDialogueTitre(t)}</h2>
          <button ref={bouton} type="button" className="korval-bouton" onClick={fermer}>
            Fermer
          </button>
        </div>
        <article className="korval-titre-feuille" data-testid="apercu-titre">
          <div className="korval-titre-bande" aria-hidden="true" />
          <div className="korval-titre-entete">
            <div>
              <strong className="korval-titre-marque">{MARQUE.nom}</strong>
              <em>{MARQUE.slogan}</em>
              {assistance && <span>WhatsApp : {assistance}</span>}
            </div>
            <img src={IMAGE_LOGO_MARQUE} alt="Logo officiel KORVAL" />
            <div className="korval-titre-refs">
              <strong>Réf. : {t.reference}</strong>
              <span>Réussite : {t.dateReussite}</span>
              <span>Délivré le : {t.dateDelivrance}</span>
            </div>
          </div>
          <div className="korval-titre-filets" aria-hidden="true" />
          <h3 className="korval-titre-intitule">{intituleTitre(t)}</h3>
          <p className="korval-titre-apprenant">{t.apprenant}</p>
          <p className="korval-titre-phrase">{phraseApercu(t)}</p>
          <div className="korval-titre-signature">
            <span className="korval-titre-fait">{ligneFaitABrazzaville(t)}</span>
            <strong className="korval-titre-pour">POUR {MARQUE.nom}</strong>
            <strong>{MARQUE.titreResponsable}</strong>
            <div className="korval-titre-images">
              <img src={IMAGE_SIGNATURE_MARQUE} alt="Signature officielle du Manager KORVAL" />
              <img src={IMAGE_CACHET_MARQUE} alt="Cachet circulaire officiel KORVAL" />
            </div>
            <div className="korval-titre-filet-or" aria-hidden="true" />
            <strong className="korval-titre-responsable">{MARQUE.nomResponsable}</strong>
          </div>
        </article>
        <div className="korval-modal-actions">
          <button type="button" className="korval-bouton-principal" data-testid="telecharger-titre" disabled={occupe} onClick={telecharger}>
            Télécharger en PDF officiel
          </button>
        </div>
        {message && (
          <p className="korval-message" role="status" data-testid="message-titre">
            {message}
          </p>
        )}
      </div>
    </div>
  );
}
