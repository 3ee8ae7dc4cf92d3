import { lazy, Suspense } from 'react';
import { moduleParId } from '../../data/modules/index';
import { choisirEvenement } from '../../evenement/selection';
import { useShell } from '../shell/contexte';
import { Accueil } from './Accueil';
import { chargerEspaceModule } from './chargeurs';
import { EcranProvisoire } from './EcranProvisoire';

// The big screens load on first visit so the first paint only waits for the shell and the dashboard.
const EspaceModule = lazy(() => chargerEspaceModule().then((m) => ({ default: m.EspaceModule })));
const EcranParametres = lazy(() => import('../../parametres/EcranParametres').then((m) => ({ default: m.EcranParametres })));
const EcranEquipe = lazy(() => import('./EcranEquipeComplet').then((m) => ({ default: m.EcranEquipeComplet })));
const EcranFormation = lazy(() => import('../../formation/EcranFormation').then((m) => ({ default: m.EcranFormation })));
const EcranAide = lazy(() => import('../../aide/EcranAide').then((m) => ({ default: m.EcranAide })));
const EcranAPropos = lazy(() => import('../../aide/EcranAPropos').then((m) => ({ default: m.EcranAPropos })));
const EcranDossier = lazy(() => import('../../evenement/EcranDossier').then((m) => ({ default: m.EcranDossier })));
const EcranPlanning = lazy(() => import('../../planning/EcranPlanning').then((m) => ({ default: m.EcranPlanning })));
const EcranJournal = lazy(() => import('../../journal/EcranJournal').then((m) => ({ default: m.EcranJournal })));

export function EcranCourant() {
  return (
    <Suspense fallback={<div className="korval-chargement-ecran" aria-busy="true" />}>
      <Ecran />
    </Suspense>
  );
}

function Ecran() {
  const c = useShell();
  const telephone = c.disposition === 'telephone';
  const lecture = c.collaborateur ? c.tablesCollaborateur : undefined;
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
          envoyerMutation={c.wifi?.ecritures}
          onDirtyChange={c.signalerDirty}
          onVueChange={c.signalerSousVue}
          onEntrainerFormulaire={c.entrainerFormulaire}
          onOuvrirDossier={(ficheId) => {
            choisirEvenement(ficheId);
            c.aller('dossier');
          }}
          onDonneesModifiees={c.donneesModifiees}
        />
      );
    }
    case 'parametres':
      return <EcranParametres {...c} telephone={telephone} />;
    case 'equipe':
      return <EcranEquipe {...c} telephone={telephone} />;
    case 'journal':
      return <EcranJournal entrees={c.journal} />;
    case 'formation':
      return <EcranFormation {...c} />;
    case 'aide':
      return <EcranAide {...c} ouvrirFormation={() => c.aller('formation')} />;
    case 'apropos':
      return <EcranAPropos />;
    case 'dossier':
      return <EcranDossier {...c} tablesCollaborateur={lecture} />;
    case 'planning':
      return <EcranPlanning {...c} tablesCollaborateur={lecture} telephone={telephone} />;
    default:
      return <EcranProvisoire ecran={c.nav.ecran} />;
  }
}
