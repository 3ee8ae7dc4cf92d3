import { PRODUIT } from '../../data/produit';
import { useRef } from 'react';
import { Icone } from '../../kit/icone/Icone';
import { IMAGE_LOGO_MARQUE } from '../../host/marqueImages';
import { useAjustementTitre } from '../../kit/layout/useAjustementTitre';
import { demanderRetour, useShell } from './contexte';

export const TITRE_APPLICATION = PRODUIT.nom;

export function EnTete() {
  const c = useShell();
  const titre = useRef<HTMLHeadingElement>(null);
  const telephone = c.disposition === 'telephone';
  const bureau = c.disposition === 'bureau';
  useAjustementTitre(titre, telephone);
  const identifiant = c.compte.identifiant;

  return (
    <header className="korval-entete">
      {c.disposition === 'tablette' && c.nav.ecran !== 'accueil' && (
        <button type="button" className="korval-bouton-icone" aria-label="Retour" title="Retour" onClick={demanderRetour}>
          <Icone nom="chevron-gauche" />
        </button>
      )}
      {!bureau && (
        <button
          type="button"
          className="korval-bouton-menu"
          aria-expanded={c.nav.tiroirModules}
          aria-controls="korval-tiroir-modules"
          onClick={() => c.basculerTiroir('modules')}
        >
          <Icone nom="menu" />
          <span>Modules</span>
        </button>
      )}
      {bureau && (
        <button type="button" className="korval-bouton-menu" aria-expanded={!c.barreLateraleRepliee} onClick={c.basculerBarreLaterale}>
          <Icone nom="menu" />
          <span>{c.barreLateraleRepliee ? 'Afficher menu' : 'Masquer menu'}</span>
        </button>
      )}
      <img className="korval-logo-app" src="favicon.svg" alt="" aria-hidden="true" width={32} height={32} />
      {bureau && <img className="korval-logo-marque" src={IMAGE_LOGO_MARQUE} alt="Logo officiel KORVAL" width={64} height={32} />}
      <h1 ref={titre} className="korval-titre-app" data-testid="titre-app-header">
        {TITRE_APPLICATION}
      </h1>
      <div className="korval-entete-actions">
        {!telephone && (
          <button
            type="button"
            className="korval-bouton-icone"
            aria-label="Changer de thème"
            title="Changer de thème"
            onClick={c.basculerTheme}
          >
            <Icone nom={c.theme === 'sombre' ? 'mode-clair' : 'mode-sombre'} />
          </button>
        )}
        {!telephone && !c.collaborateur && c.droits.peutGererParametres && (
          <button
            type="button"
            className="korval-bouton-icone"
            aria-label="Paramètres"
            title="Paramètres"
            data-testid="bouton-parametres"
            onClick={() => c.aller('parametres')}
          >
            <Icone nom="parametres" />
          </button>
        )}
        <button
          type="button"
          className="korval-bouton-icone"
          data-testid="bouton-verrouiller"
          aria-label={c.collaborateur ? 'Déconnecter la session Wi-Fi' : 'Verrouiller la session'}
          title={c.collaborateur ? `Déconnexion (${identifiant})` : `Verrouiller (${identifiant})`}
          onClick={c.verrouiller}
        >
          <Icone nom={c.collaborateur ? 'deconnexion' : 'cadenas'} />
        </button>
      </div>
    </header>
  );
}
