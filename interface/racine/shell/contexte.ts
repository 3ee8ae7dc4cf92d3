import { createContext, useContext } from 'react';
import type { Droits } from '../../access/droits';
import type { DefinitionModule, EntreeJournal } from '../../data/modele/types';
import type { Conflit } from '../../exchange/conflits/types';
import type { Disposition } from '../../kit/layout/disposition';
import type { EtatNavigation } from '../navigation/etat';
import type { CleEcran } from '../navigation/types';
import type { PreferencesAffichage } from '../../parametres/affichageFormulaires';
import type { Structure } from '../../data/profil/structure';
import type { CompteVue } from '../../access/comptes';
import type { PartagePrincipal } from '../../collaboration/principal/usePartagePrincipal';
import type { Theme } from '../../kit/theme/theme';
import type { EcrituresDistantes } from '../../workspace/source/sourceInstantane';

/** Everything the working shell's pieces read or trigger; the root provides it. */
export interface ContexteShell {
  disposition: Disposition;
  nav: EtatNavigation;
  droits: Droits;
  collaborateur: boolean;
  enLigne: boolean;
  compte: CompteVue;
  theme: Theme;
  modules: readonly DefinitionModule[];
  comptages: Readonly<Record<string, number>>;
  structure: Structure;
  formation: boolean;
  barreLateraleRepliee: boolean;
  journal: EntreeJournal[];
  aller(ecran: CleEcran, reinitialiser?: boolean): void;
  ouvrirModule(moduleId: string): void;
  /** Raises the global back request; the root decides what it closes. */
  retour(): void;
  basculerTiroir(tiroir: 'modules' | 'plus'): void;
  fermerTiroirs(): void;
  basculerTheme(): void;
  verrouiller(): void;
  basculerBarreLaterale(): void;
  quitterFormation(): void;
  continuerSaisie(): void;
  quitterSansEnregistrer(): void;
  /** Resolves to an error sentence, or null on success. */
  chargerExemples(): Promise<string | null>;
  /** Collaborator mode: the snapshot tables the workspace reads. */
  tablesCollaborateur: Readonly<Record<string, unknown>>;
  /** Collaborator mode: the banner's counter and buttons, and the workspace's sending of changes. */
  wifi: {
    enAttente: number;
    synchroniser(): void;
    deconnecter(): void;
    ecritures: EcrituresDistantes;
  } | null;
  /** Reports of the record workspace. */
  signalerDirty(dirty: boolean): void;
  signalerSousVue(vue: string): void;
  donneesModifiees(): void;
  entrainerFormulaire(moduleId: string): void;
  /** Recomputes the per-module counts (after sample data are generated or erased elsewhere). */
  recompter(): Promise<void>;
  /** Adopts an edited profile in memory only: every screen uses it at once, nothing is stored. */
  modifierStructure(s: Structure): void;
  /** Adopts, stores and journals the profile; resolves to the sentence for the screen's message line. */
  enregistrerStructure(s: Structure, confirmation?: string): Promise<string>;
  /** Form display preferences of this layout and account, and their setter (clamps, applies, remembers). */
  affichage: PreferencesAffichage;
  reglerAffichage(p: Pick<PreferencesAffichage, 'hauteurChampPx' | 'espacementLibellePx'>): void;
  /** The backup pass-phrase window: open state kept by the root so that back closes it. */
  sauvegardeOuverte: boolean;
  basculerSauvegarde(ouverte: boolean): void;
  /** Appends to the conflict queue; the conflict window opens over any screen while it is not empty. */
  ajouterConflits(conflits: readonly Conflit[]): void;
  /** Local sharing on the principal: the team screen's panel, lists and actions. */
  partage: PartagePrincipal;
}

export const ContexteShellReact = createContext<ContexteShell | null>(null);

export function useShell(): ContexteShell {
  const c = useContext(ContexteShellReact);
  if (!c) throw new Error('useShell hors du shell');
  return c;
}

export const EVENEMENT_RETOUR = 'korval-back';

export function demanderRetour(): void {
  window.dispatchEvent(new Event(EVENEMENT_RETOUR));
}
