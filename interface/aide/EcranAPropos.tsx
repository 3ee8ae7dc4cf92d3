import { PRODUIT } from '../data/produit';
import { IDENTITE_APPLICATION, MARQUE } from '../host/marque';
import { contactAssistance, type Structure } from '../data/profil/structure';
import { IMAGE_CACHET_MARQUE, IMAGE_LOGO_MARQUE, IMAGE_SIGNATURE_MARQUE } from '../host/marqueImages';
import './aide.css';

export function EcranAPropos({ structure }: { structure: Pick<Structure, 'assistanceWhatsApp'> }) {
  const v = IDENTITE_APPLICATION.version;
  const assistance = contactAssistance(structure);
  return (
    <section className="korval-ecran korval-apropos" data-testid="ecran-apropos">
      <div className="korval-apropos-entete">
        <img className="korval-apropos-logo-app" src="favicon.svg" alt={`Logo ZEV ${PRODUIT.nom}`} width={58} height={58} />
        <span className="korval-apropos-tuile">
          <img src={IMAGE_LOGO_MARQUE} alt="Logo officiel KORVAL" width={96} height={48} />
        </span>
        <div>
          <h2 className="korval-ecran-titre">{`À propos — ${PRODUIT.nom}`}</h2>
          <p className="korval-apropos-version">Version publique {v}</p>
        </div>
      </div>
      <p>{IDENTITE_APPLICATION.finalite}</p>
      <p>
        <b>Version publique :</b> {v}
        <br />
        {assistance && (
          <>
            <b>Assistance WhatsApp :</b> <span data-testid="assistance-apropos">{assistance}</span>
            <br />
          </>
        )}
        <b>Portail officiel :</b> {MARQUE.siteWeb}
      </p>
      <hr />
      <div className="korval-apropos-editeur" data-testid="editeur-apropos">
        <span className="korval-apropos-editeur-titre">Éditeur officiel</span>
        <em>{MARQUE.slogan}</em>
        <div className="korval-apropos-signature">
          <strong className="korval-apropos-pour">POUR {MARQUE.nom}</strong>
          <strong>{MARQUE.titreResponsable}</strong>
          <div className="korval-apropos-images">
            <img src={IMAGE_SIGNATURE_MARQUE} alt="Signature officielle du Manager KORVAL" width={110} height={69} />
            <img src={IMAGE_CACHET_MARQUE} alt="Cachet circulaire officiel KORVAL" width={80} height={80} />
          </div>
          <div className="korval-apropos-filet" aria-hidden="true" />
          <strong className="korval-apropos-nom">{MARQUE.nomResponsable}</strong>
        </div>
      </div>
    </section>
  );
}
