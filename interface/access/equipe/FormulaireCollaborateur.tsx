// Card "create a collaborator": the fields of the team form; the screen owns their values and the submit.
import type { FormEvent } from 'react';
import { ROLES_COLLABORATEUR, type FormulaireCollaborateur as Valeurs, type RoleCollaborateur } from './collaborateurs';

export interface ValeursFormulaire extends Valeurs {
  nomWifi: string;
}

interface Props {
  valeurs: ValeursFormulaire;
  changer(v: ValeursFormulaire): void;
  creer(): void;
  occupe: boolean;
  /** Why no invitation goes with a new account right now (sharing stopped, no Wi-Fi address), or null. */
  sansInvitation: string | null;
}

const chiffres = (v: string) => v.replace(/\D/g, '').slice(0, 6);

export function FormulaireCollaborateur({ valeurs: v, changer, creer, occupe, sansInvitation }: Props) {
  const champ = (cle: 'nomComplet' | 'identifiant' | 'motDePasse' | 'telephone' | 'nomWifi') => ({
    value: v[cle],
    onChange: (e: { target: { value: string } }) => changer({ ...v, [cle]: e.target.value }),
  });
  const soumettre = (e: FormEvent) => {
    e.preventDefault();
    creer();
  };
  return (
    <section className="korval-equipe-carte" aria-labelledby="equipe-titre-creation">
      <h3 id="equipe-titre-creation">Créer un collaborateur &amp; générer son invitation (15 min)</h3>
      <form className="korval-equipe-formulaire" onSubmit={soumettre}>
        <label className="korval-equipe-champ">
          <span>Nom complet *</span>
          <input type="text" data-testid="collab-nom" autoComplete="off" {...champ('nomComplet')} />
        </label>
        <label className="korval-equipe-champ">
          <span>Identifiant *</span>
          <input type="text" data-testid="collab-id" autoComplete="off" autoCapitalize="none" {...champ('identifiant')} />
        </label>
        <label className="korval-equipe-champ">
          <span>Mot de passe *</span>
          <input
            type="password"
            data-testid="collab-mdp"
            placeholder="6 caractères min."
            autoComplete="new-password"
            {...champ('motDePasse')}
          />
        </label>
        <label className="korval-equipe-champ">
          <span>PIN (6 chiffres) *</span>
          <input
            type="password"
            data-testid="collab-pin"
            inputMode="numeric"
            maxLength={6}
            autoComplete="off"
            value={v.pin}
            onChange={(e) => changer({ ...v, pin: chiffres(e.target.value) })}
          />
        </label>
        <label className="korval-equipe-champ korval-equipe-champ-large">
          <span>Rôle</span>
          <select data-testid="collab-role" value={v.role} onChange={(e) => changer({ ...v, role: e.target.value as RoleCollaborateur })}>
            {ROLES_COLLABORATEUR.map((r) => (
              <option key={r.role} value={r.role}>
                {r.libelle}
              </option>
            ))}
          </select>
        </label>
        <label className="korval-equipe-champ">
          <span>N° WhatsApp</span>
          <input type="tel" inputMode="tel" autoComplete="off" {...champ('telephone')} />
        </label>
        <label className="korval-equipe-champ">
          <span>Nom Wi-Fi</span>
          <input type="text" autoComplete="off" {...champ('nomWifi')} />
        </label>
        {sansInvitation && (
          <p className="korval-equipe-note" data-testid="note-sans-invitation">
            {sansInvitation}
          </p>
        )}
        <div className="korval-equipe-actions">
          <button type="submit" className="korval-bouton-principal" data-testid="btn-creer-collab" disabled={occupe}>
            {occupe ? 'Création sécurisée…' : sansInvitation ? 'Créer collaborateur' : 'Créer collaborateur & invitation 15 min'}
          </button>
        </div>
      </form>
    </section>
  );
}
