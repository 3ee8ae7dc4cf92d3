import { createContext, useContext } from 'react';
import type { Droits } from '../../access/droits';
import type { DefinitionModule, EntreeJournal } from '../../data/modele/types';
import type { Disposition } from '../layout/disposition';
import type { EtatNavigation } from '../navigation/etat';
import type { CleEcran } from '../navigation/types';
import type { Structure } from '../profil/structure';
import type { CompteVue } from '../racine/comptes';
import type { Theme } from '../theme/theme';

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
