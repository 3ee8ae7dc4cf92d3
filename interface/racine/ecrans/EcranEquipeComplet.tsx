// The team screen with the two parts other rooms own: the local sharing panel (collaboration) and the
// synchronisation-package buttons (exchange). The root composes them so the team screen imports neither.
import { EcranEquipe } from '../../access/equipe/EcranEquipe';
import { PanneauPartage } from '../../collaboration/principal/PanneauPartage';
import type { PartagePrincipal } from '../../collaboration/principal/usePartagePrincipal';
import { utilisateurActif } from '../../data/journal/journal';
import type { Structure } from '../../data/profil/structure';
import { BoutonsPaquet } from '../../exchange/paquets/BoutonsPaquet';
import type { Conflit } from '../../exchange/conflits/types';
import type { CompteVue } from '../../access/comptes';

export interface ProprietesEquipeComplet {
  partage: PartagePrincipal;
  compte: CompteVue;
  structure: Structure;
  telephone: boolean;
  ajouterConflits(conflits: readonly Conflit[]): void;
  recompter(): Promise<void>;
}

export function EcranEquipeComplet({ partage: p, compte, structure, telephone, ajouterConflits, recompter }: ProprietesEquipeComplet) {
  return (
    <EcranEquipe
      equipe={p}
      compte={compte}
      structure={structure}
      telephone={telephone}
      panneauPartage={
        <PanneauPartage
          collaboration={p.collaboration}
          occupe={p.occupe}
          basculer={() => void p.basculer()}
          revoquer={(s) => void p.revoquerAppareil(s)}
        />
      }
      boutonsPaquet={
        <BoutonsPaquet utilisateur={utilisateurActif(compte.identifiant)} annoncer={p.afficher} ajouterConflits={ajouterConflits} donneesModifiees={recompter} />
      }
    />
  );
}
