import { EcranJournal } from '../../data/journal/EcranJournal';
import { moduleParId } from '../../data/modules/index';
import { EspaceModule } from '../../workspace/EspaceModule';
import { EcranParametres } from '../parametres/EcranParametres';
import { useShell } from '../shell/contexte';
import { Accueil } from './Accueil';
import { EcranProvisoire } from './EcranProvisoire';

export function EcranCourant() {
  const c = useShell();
  switch (c.nav.ecran) {
    case 'accueil':
      return <Accueil />;
    case 'module': {
      const definition = moduleParId(c.nav.moduleId);
      if (!definition) return <EcranProvisoire ecran={c.nav.ecran} />;
      return (
        <EspaceModule
          definition={definition}
          utilisateur={c.compte.identifiant}
          role={c.compte.role}
          devise={c.structure.devise}
          structure={c.structure}
          formation={c.formation}
          tablesCollaborateur={c.collaborateur ? c.tablesCollaborateur : undefined}
          onDirtyChange={c.signalerDirty}
          onVueChange={c.signalerSousVue}
          onEntrainerFormulaire={c.entrainerFormulaire}
          onDonneesModifiees={c.donneesModifiees}
        />
      );
    }
    case 'parametres':
      return <EcranParametres />;
    case 'journal':
      return <EcranJournal entrees={c.journal} />;
    default:
      return <EcranProvisoire ecran={c.nav.ecran} />;
  }
}
