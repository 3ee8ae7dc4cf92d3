// What the application root hands to the record workspace, and what the workspace reports back.
import type { ComponentType } from 'react';
import type { DefinitionModule, Fiche } from '../data/modele/types';
import type { Structure } from '../data/profil/structure';
import type { SourceFiches } from './source/source';
import type { EcrituresDistantes } from './source/sourceInstantane';

export type VueEspace = 'liste' | 'formulaire' | 'fiche';

/** What a record sheet hands to the actions the root adds to it. */
export interface ProprietesActionsFiche {
  def: DefinitionModule;
  fiche: Fiche;
  source: SourceFiches;
  structure: Partial<Structure>;
  devise: string;
  utilisateur: string;
  formation: boolean;
  /** Collaborator's browser: no register of the owner's device here. */
  collaborateur: boolean;
  /** Collaborator's browser: the invoices and credit notes received from the owner's device. */
  piecesRecues?: readonly unknown[];
  /** Role of the signed-in account, as the workspace got it. */
  role?: unknown;
  setMessage(m: string): void;
}

export interface EspaceModuleProps {
  definition: DefinitionModule;
  /** Identifier of the signed-in account: the author of local writes and deletions. */
  utilisateur: string;
  /** Role of the signed-in account. Missing or unknown means no right at all: an account without a role must never
   *  write because a caller forgot to pass it. */
  role?: unknown;
  devise?: string;
  structure: Pick<Structure, 'nomOrganisme'> & Partial<Structure>;
  formation: boolean;
  /** Collaborator's browser: the snapshot tables received from the principal, keyed by table name. */
  tablesCollaborateur?: Readonly<Record<string, unknown>>;
  /** Collaborator's browser: the mutation-sending save and delete paths. */
  envoyerMutation?: EcrituresDistantes;
  /** Replaces the whole read/save/delete path (tests, tools). */
  source?: SourceFiches;
  onDirtyChange?(dirty: boolean): void;
  onVueChange?(vue: VueEspace, titre: string): void;
  onEntrainerFormulaire?(moduleId: string): void;
  onDonneesModifiees?(): void;
  /** Opens the event file of an event record; missing outside the working shell (tests, tools). */
  onOuvrirDossier?(ficheId: string): void;
  /** More actions on a record's sheet (the client documents); none outside the working shell. */
  ActionsFiche?: ComponentType<ProprietesActionsFiche>;
}
