// Top of the team screen: the local server's badge and switch, and while it runs the devices connected to it.
import { libelleRole } from '../../access/droits';
import type { PanneDisque, SessionCollaboration } from '../../host/collaboration';
import { Icone } from '../../kit/icone/Icone';
import type { EtatCollaboration } from '../etat';
import { libelleAppareil } from './bascule';

interface Props {
  collaboration: EtatCollaboration;
  occupe: boolean;
  basculer(): void;
  revoquer(session: SessionCollaboration): void;
}

const texte = (v: unknown) => (typeof v === 'string' ? v : '');

/** Local time of the last request, "HH:MM:SS". */
export function heureActivite(ms: unknown): string {
  return typeof ms === 'number' && Number.isFinite(ms)
    ? new Date(ms).toLocaleTimeString('fr-FR', { hour: '2-digit', minute: '2-digit', second: '2-digit' })
    : '';
}

/** Said when the server could not take its previous port again: the phones' saved address no longer answers. */
export function messagePortChange(precedent: number, actuel: number): string {
  return (
    `Le port ${precedent} utilisé jusqu'ici est occupé par un autre programme : le partage Wi-Fi écoute maintenant sur le port ${actuel}. ` +
    "Les collaborateurs doivent rouvrir l'application à la nouvelle adresse (nouveau QR Code ou lien d'invitation)."
  );
}

/** Said while the server refuses the phones' changes because this computer's disk does not take them. */
export function messagePanneDisque(panne: PanneDisque): string {
  const suite = "Les téléphones les gardent et les renverront d'eux-mêmes.";
  return panne === 'plein'
    ? `Le disque de cet ordinateur est plein : les modifications de l'équipe sont refusées jusqu'à ce que de la place soit libérée. ${suite}`
    : `Le disque de cet ordinateur refuse les écritures : les modifications de l'équipe sont refusées pour l'instant. ${suite} Faites vérifier le disque.`;
}

export function PanneauCollaboration({ collaboration: c, occupe, basculer, revoquer }: Props) {
  const sessions = c.sessions.filter((s): s is SessionCollaboration => !!s && typeof s === 'object');
  return (
    <section className="korval-equipe-carte korval-equipe-partage" aria-labelledby="equipe-titre-partage">
      <h3 id="equipe-titre-partage">Partage Wi-Fi local multi-appareils</h3>
      <p className="korval-equipe-aide">
        Transformez cet appareil maître en serveur Wi-Fi local (zéro cloud). Vos collaborateurs se connectent via leur navigateur ou QR Code
        sur le même réseau Wi-Fi.
      </p>
      <div className="korval-equipe-ligne">
        <span
          className={c.actif ? 'korval-equipe-badge korval-equipe-badge-actif' : 'korval-equipe-badge'}
          data-testid="badge-serveur-wifi"
        >
          {c.actif ? `Actif · ${c.url_base}` : 'Serveur Wi-Fi arrêté'}
        </span>
        <button
          type="button"
          data-testid="btn-toggle-wifi"
          className={c.actif ? 'korval-bouton-danger' : 'korval-bouton-principal'}
          disabled={occupe}
          onClick={basculer}
        >
          <Icone nom="equipe" taille={18} />
          {c.actif ? 'Arrêter le partage Wi-Fi' : 'Activer le partage Wi-Fi local'}
        </button>
      </div>
      {c.actif && c.port_precedent !== undefined && c.port_precedent !== c.port && (
        <p className="korval-equipe-aide" role="alert" data-testid="alerte-port-wifi">
          {messagePortChange(c.port_precedent, c.port)}
        </p>
      )}
      {c.actif && c.panne_disque && (
        <p className="korval-equipe-alerte" role="alert" data-testid="alerte-disque-plein">
          {messagePanneDisque(c.panne_disque)}
        </p>
      )}
      {c.actif && (
        <div className="korval-equipe-appareils">
          <h4>Appareils secondaires connectés ({sessions.length})</h4>
          {sessions.length === 0 ? (
            <p className="korval-equipe-aide">
              Aucun collaborateur connecté pour le moment. Créez un collaborateur ci-dessous et partagez-lui son QR Code ou son lien
              d'invitation (15 min).
            </p>
          ) : (
            <div className="korval-equipe-defilement">
              <table className="korval-equipe-table" data-testid="table-appareils">
                <thead>
                  <tr>
                    <th>Collaborateur</th>
                    <th>Rôle</th>
                    <th>Appareil</th>
                    <th>Dernière activité</th>
                    <th>Action</th>
                  </tr>
                </thead>
                <tbody>
                  {sessions.map((s, i) => (
                    <tr key={texte(s.token) || i}>
                      <td data-libelle="Collaborateur">
                        {texte(s.nom_complet)} ({texte(s.identifiant)})
                      </td>
                      <td data-libelle="Rôle">{libelleRole(s.role)}</td>
                      <td data-libelle="Appareil">{texte(s.device_label)}</td>
                      <td data-libelle="Dernière activité">{heureActivite(s.derniere_activite_ms)}</td>
                      <td data-libelle="Action">
                        <button
                          type="button"
                          className="korval-bouton-danger"
                          aria-label={`Révoquer cet appareil : ${libelleAppareil(s)}`}
                          onClick={() => revoquer(s)}
                        >
                          Révoquer cet appareil
                        </button>
                      </td>
                    </tr>
                  ))}
                </tbody>
              </table>
            </div>
          )}
        </div>
      )}
    </section>
  );
}
