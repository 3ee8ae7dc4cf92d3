// How each screen of the table loads and what the root hands it. The big screens load on first visit, so the
// first paint only waits for the shell and the dashboard. A staff phone fetches the module workspace ahead while
// its join screen waits for a person to type: over a weak Wi-Fi, the first list after signing in then waits for
// no download.
import { createElement, lazy, type ComponentType, type ReactElement } from 'react';
import { choisirEvenement } from '../../evenement/selection';
import { moduleParId } from '../../data/modules/index';
import type { ProprietesActionsFiche } from '../../workspace/types';
import { useSession, type ContexteShell } from '../shell/contexte';
import { Accueil } from './Accueil';
import type { CleEcran } from './descripteurs';
import { EcranProvisoire } from './EcranProvisoire';
import { avecReprises } from './reprise';

export const chargerEspaceModule = () => avecReprises(() => import('../../workspace/EspaceModule'));
const chargerActionsFiche = () => avecReprises(() => import('../../facturation/ActionsFiche'));

/** The client documents of a sheet load with the first sheet that offers them. */
const ActionsFicheDifferees = lazy(() => chargerActionsFiche().then((m) => ({ default: m.ActionsFiche })));

/** A staff device's sheet shows the invoices the principal issued, as received with the tables. */
function ActionsFiche(p: ProprietesActionsFiche) {
  const { piecesCollaborateur } = useSession();
  return <ActionsFicheDifferees {...p} piecesRecues={p.collaborateur ? piecesCollaborateur : undefined} />;
}

export function prechargerEspaceModule(): () => void {
  // The sheet's document buttons too: a staff member's first new record must not wait on the Wi-Fi for them.
  const minuterie = setTimeout(() => void Promise.all([chargerEspaceModule(), chargerActionsFiche()]).catch(() => undefined), 500);
  return () => clearTimeout(minuterie);
}

type Rendu = (c: ContexteShell) => ReactElement;

/** A screen loaded on first visit, given the props the root builds for it. */
function differe<P extends object>(charger: () => Promise<ComponentType<P>>, proprietes: (c: ContexteShell) => P): Rendu {
  const Composant = lazy(() => avecReprises(charger).then((C) => ({ default: C })));
  return (c) => createElement(Composant as ComponentType<P>, proprietes(c));
}

const telephone = (c: ContexteShell) => c.disposition === 'telephone';
/** What the reading screens (event file, planning) need to read the tables of the current mode. */
const lecture = (c: ContexteShell) => ({
  ...c,
  tablesCollaborateur: c.collaborateur ? c.tablesCollaborateur : undefined,
  piecesCollaborateur: c.collaborateur ? c.piecesCollaborateur : undefined,
});

const EspaceModule = differe(
  () => chargerEspaceModule().then((m) => m.EspaceModule),
  (c) => ({
    definition: moduleParId(c.nav.moduleId)!,
    utilisateur: c.compte.identifiant,
    role: c.compte.role,
    devise: c.structure.devise,
    structure: c.structure,
    formation: c.formation,
    tablesCollaborateur: c.collaborateur ? c.tablesCollaborateur : undefined,
    envoyerMutation: c.liaison?.ecritures,
    onDirtyChange: c.signalerDirty,
    onVueChange: c.signalerSousVue,
    onEntrainerFormulaire: c.entrainerFormulaire,
    onDonneesModifiees: c.donneesModifiees,
    onOuvrirDossier: (ficheId: string) => {
      choisirEvenement(ficheId);
      c.aller('dossier');
    },
    ActionsFiche,
  }),
);

export const RENDUS: Readonly<Record<CleEcran, Rendu>> = {
  accueil: () => <Accueil />,
  module: (c) => (moduleParId(c.nav.moduleId) ? EspaceModule(c) : <EcranProvisoire ecran="module" />),
  parametres: differe(
    () => import('../../parametres/EcranParametres').then((m) => m.EcranParametres),
    (c) => ({ ...c, telephone: telephone(c) }),
  ),
  equipe: differe(
    () => import('./EcranEquipeComplet').then((m) => m.EcranEquipeComplet),
    (c) => ({ ...c, telephone: telephone(c) }),
  ),
  journal: differe(
    () => import('../../journal/EcranJournal').then((m) => m.EcranJournal),
    (c) => ({ entrees: c.journal }),
  ),
  formation: differe(
    () => import('../../formation/EcranFormation').then((m) => m.EcranFormation),
    (c) => c,
  ),
  aide: differe(
    () => import('../../aide/EcranAide').then((m) => m.EcranAide),
    (c) => ({ ...c, ouvrirFormation: () => c.aller('formation') }),
  ),
  apropos: differe(
    () => import('../../aide/EcranAPropos').then((m) => m.EcranAPropos),
    (c) => ({ structure: c.structure }),
  ),
  dossier: differe(() => import('../../evenement/EcranDossier').then((m) => m.EcranDossier), lecture),
  planning: differe(
    () => import('../../planning/EcranPlanning').then((m) => m.EcranPlanning),
    (c) => ({ ...lecture(c), telephone: telephone(c) }),
  ),
};
