// What the root hands to the shell and the screens, split by concern so that a change of one (navigating, a new
// count, the theme) re-renders only what reads it. The root builds each value once per change (useMemo).
import { createContext, useContext, useMemo, type Context } from 'react';
import type { Droits } from '../../access/droits';
import type { CompteVue } from '../../access/comptes';
import type { CollaborationPrincipal } from '../../collaboration/principal/useCollaborationPrincipal';
import type { DefinitionModule, EntreeJournal } from '../../data/modele/types';
import type { Structure } from '../../data/profil/structure';
import type { Conflit } from '../../exchange/conflits/types';
import type { Disposition } from '../../kit/layout/disposition';
import type { Theme } from '../../kit/theme/theme';
import type { PreferencesAffichage } from '../../parametres/affichageFormulaires';
import type { EcrituresDistantes } from '../../workspace/source/sourceInstantane';
import type { EtatNavigation } from '../navigation/etat';
import type { CleEcran } from '../navigation/types';

/** Where the user is and how to go elsewhere. */
export interface ContexteNavigation {
  nav: EtatNavigation;
  aller(ecran: CleEcran, reinitialiser?: boolean): void;
  ouvrirModule(moduleId: string): void;
  /** Raises the global back request; the root decides what it closes. */
  retour(): void;
  basculerTiroir(tiroir: 'modules' | 'plus'): void;
  fermerTiroirs(): void;
  continuerSaisie(): void;
  quitterSansEnregistrer(): void;
  /** Reports of the record workspace. */
  signalerDirty(dirty: boolean): void;
  signalerSousVue(vue: string): void;
}

/** The collaborator's link to the principal: the banner's counter and buttons, and the workspace's sending of
 *  changes. */
export interface LiaisonCollaborateur {
  enAttente: number;
  synchroniser(): void;
  deconnecter(): void;
  ecritures: EcrituresDistantes;
}

/** Who is signed in, on which device, with which rights. */
export interface ContexteSession {
  compte: CompteVue;
  droits: Droits;
  collaborateur: boolean;
  enLigne: boolean;
  verrouiller(): void;
  /** Collaborator mode: the snapshot tables the workspace reads. */
  tablesCollaborateur: Readonly<Record<string, unknown>>;
  /** Collaborator mode: the invoices and credit notes received from the principal. */
  piecesCollaborateur: readonly unknown[];
  /** Collaborator mode only. */
  liaison: LiaisonCollaborateur | null;
}

/** How the page looks on this device. */
export interface ContexteAffichage {
  disposition: Disposition;
  theme: Theme;
  basculerTheme(): void;
  barreLateraleRepliee: boolean;
  basculerBarreLaterale(): void;
  /** Form display preferences of this layout and account, and their setter (clamps, applies, remembers). */
  affichage: PreferencesAffichage;
  reglerAffichage(p: Pick<PreferencesAffichage, 'hauteurChampPx' | 'espacementLibellePx'>): void;
}

/** The organisation's data as the screens show it, and what changes it. */
export interface ContexteDonnees {
  modules: readonly DefinitionModule[];
  comptages: Readonly<Record<string, number>>;
  structure: Structure;
  formation: boolean;
  quitterFormation(): void;
  entrainerFormulaire(moduleId: string): void;
  journal: EntreeJournal[];
  /** Recomputes the per-module counts (after sample data are generated or erased elsewhere). */
  recompter(): Promise<void>;
  donneesModifiees(): void;
  /** Resolves to an error sentence, or null on success. */
  chargerExemples(): Promise<string | null>;
  /** Adopts an edited profile in memory only: every screen uses it at once, nothing is stored. */
  modifierStructure(s: Structure): void;
  /** Adopts, stores and journals the profile; resolves to the sentence for the screen's message line. */
  enregistrerStructure(s: Structure, confirmation?: string): Promise<string>;
  /** The backup pass-phrase window: open state kept by the root so that back closes it. */
  sauvegardeOuverte: boolean;
  basculerSauvegarde(ouverte: boolean): void;
  /** Appends to the conflict queue; the conflict window opens over any screen while it is not empty. */
  ajouterConflits(conflits: readonly Conflit[]): void;
  /** Local collaboration on the principal: the team screen's panel, lists and actions. */
  collaborationPrincipal: CollaborationPrincipal;
}

/** All four together, for the few pieces that read across concerns (header, dashboard, screen switch). */
export type ContexteShell = ContexteNavigation & ContexteSession & ContexteAffichage & ContexteDonnees;

export const ContexteNavigationReact = createContext<ContexteNavigation | null>(null);
export const ContexteSessionReact = createContext<ContexteSession | null>(null);
export const ContexteAffichageReact = createContext<ContexteAffichage | null>(null);
export const ContexteDonneesReact = createContext<ContexteDonnees | null>(null);

function useContexteRequis<T>(contexte: Context<T | null>): T {
  const c = useContext(contexte);
  if (!c) throw new Error('useShell hors du shell');
  return c;
}

export const useNavigation = (): ContexteNavigation => useContexteRequis(ContexteNavigationReact);
export const useSession = (): ContexteSession => useContexteRequis(ContexteSessionReact);
export const useAffichage = (): ContexteAffichage => useContexteRequis(ContexteAffichageReact);
export const useDonnees = (): ContexteDonnees => useContexteRequis(ContexteDonneesReact);

export function useShell(): ContexteShell {
  const n = useNavigation();
  const s = useSession();
  const a = useAffichage();
  const d = useDonnees();
  return useMemo(() => ({ ...n, ...s, ...a, ...d }), [n, s, a, d]);
}

export const EVENEMENT_RETOUR = 'korval-back';

export function demanderRetour(): void {
  window.dispatchEvent(new Event(EVENEMENT_RETOUR));
}
