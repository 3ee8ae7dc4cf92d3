// Every account of the device, the owner included, with what the owner may do to each.
import { libelleRole } from '../droits';
import type { CompteVue } from '../comptes';
import { estProprietaire } from './collaborateurs';

interface Props {
  comptes: readonly CompteVue[];
  inviter(c: CompteVue): void;
  basculer(c: CompteVue): void;
}

function premierAcces(c: CompteVue): string {
  if (estProprietaire(c)) return '—';
  return c.premier_acces === true ? 'À personnaliser' : 'Personnalisé';
}

export function TableComptes({ comptes, inviter, basculer }: Props) {
  return (
    <section className="korval-equipe-carte" aria-labelledby="equipe-titre-comptes">
      <h3 id="equipe-titre-comptes">Comptes de l'équipe</h3>
      <div className="korval-equipe-defilement">
        <table className="korval-equipe-table" data-testid="table-comptes">
          <thead>
            <tr>
              <th>Identifiant</th>
              <th>Nom</th>
              <th>Rôle</th>
              <th>Premier accès</th>
              <th>Statut</th>
              <th>Actions</th>
            </tr>
          </thead>
          <tbody>
            {comptes.map((c) => {
              const actif = c.actif === true;
              return (
                <tr key={c.id} data-testid={`compte-${c.identifiant}`}>
                  <td data-libelle="Identifiant">{c.identifiant}</td>
                  <td data-libelle="Nom">{typeof c.nom_complet === 'string' ? c.nom_complet : ''}</td>
                  <td data-libelle="Rôle">{libelleRole(c.role)}</td>
                  <td data-libelle="Premier accès">{premierAcces(c)}</td>
                  <td data-libelle="Statut">
                    <span className={actif ? 'korval-equipe-statut-actif' : 'korval-equipe-statut-revoque'}>
                      {actif ? 'Actif' : 'Révoqué'}
                    </span>
                  </td>
                  <td className="korval-equipe-actions-ligne" data-libelle="Actions">
                    {estProprietaire(c) ? (
                      <span className="korval-equipe-maitre">Maître</span>
                    ) : (
                      <>
                        {actif && (
                          <button type="button" className="korval-bouton" onClick={() => inviter(c)}>
                            Inviter (15 min)
                          </button>
                        )}
                        <button type="button" className={actif ? 'korval-bouton-danger' : 'korval-bouton'} onClick={() => basculer(c)}>
                          {actif ? 'Révoquer' : 'Réactiver'}
                        </button>
                      </>
                    )}
                  </td>
                </tr>
              );
            })}
          </tbody>
        </table>
      </div>
    </section>
  );
}
