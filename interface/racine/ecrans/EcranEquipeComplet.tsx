// The team screen with the two parts other rooms own: the local collaboration panel (collaboration) and the
// synchronisation-package buttons (exchange). The root composes them so the team screen imports neither.
import { EcranEquipe } from '../../access/equipe/EcranEquipe';
import { PanneauCollaboration } from '../../collaboration/principal/PanneauCollaboration';
import type { CollaborationPrincipal } from '../../collaboration/principal/useCollaborationPrincipal';
import { utilisateurActif } from '../../data/journal/journal';
import type { Structure } from '../../data/profil/structure';
import { BoutonsPaquet } from '../../exchange/paquets/BoutonsPaquet';
import type { Conflit } from '../../exchange/conflits/types';
import type { CompteVue } from '../../access/comptes';

export interface ProprietesEquipeComplet {
  collaborationPrincipal: CollaborationPrincipal;
  compte: CompteVue;
  structure: Structure;
  telephone: boolean;
  ajouterConflits(conflits: readonly Conflit[]): void;
  recompter(): Promise<void>;
}

export function EcranEquipeComplet({
  collaborationPrincipal: p,
  compte,
  structure,
  telephone,
  ajouterConflits,
  recompter,
}: ProprietesEquipeComplet) {
  return (
    <EcranEquipe
      equipe={p}
      compte={compte}
      structure={structure}
      telephone={telephone}
      panneauCollaboration={
        <PanneauCollaboration
          collaboration={p.collaboration}
          occupe={p.occupe}
          basculer={() => void p.basculer()}
          revoquer={(s) => void p.revoquerAppareil(s)}
        />
      }
      boutonsPaquet={
        <BoutonsPaquet
          utilisateur={utilisateurActif(compte.identifiant)}
          annoncer={p.afficher}
          ajouterConflits={ajouterConflits}
          donneesModifiees={recompter}
        />
      }
    />
  );
}
