// The strip above the header of a signed-in staff browser: connection state, who is signed in, pending changes.
import { libelleRole } from '../../access/droits';
import { nomDuCompte, type CompteVue } from '../../access/comptes';
import './collaborateur.css';

export interface ProprietesBanniere {
  enLigne: boolean;
  compte: CompteVue;
  enAttente: number;
  synchroniser(): void;
  deconnecter(): void;
}

export function BanniereCollaborateur(p: ProprietesBanniere) {
  return (
    <div className="korval-banniere-wifi" data-testid="banniere-wifi-secondaire" data-en-ligne={p.enLigne ? 'oui' : 'non'} role="status">
      <span data-testid="statut-wifi-secondaire">
        {p.enLigne ? 'Connecté au Wi-Fi équipe' : 'Hors ligne (brouillons locaux actifs)'} · {nomDuCompte(p.compte)} (
        {libelleRole(p.compte.role)})
        {p.enAttente > 0 && (
          <>
            {' '}
            <strong data-testid="compteur-brouillons-wifi">· {p.enAttente} opération(s) en attente</strong>
          </>
        )}
      </span>
      <span className="korval-banniere-wifi-actions">
        <button type="button" data-testid="btn-sync-wifi-maintenant" onClick={p.synchroniser}>
          Synchroniser
        </button>
        <button type="button" data-testid="btn-deconnexion-wifi" onClick={p.deconnecter}>
          Déconnexion
        </button>
      </span>
    </div>
  );
}
