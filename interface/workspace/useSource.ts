import { useMemo } from 'react';
import type { SourceFiches } from './source/source';
import { sourceInstantane } from './source/sourceInstantane';
import { sourceLocale } from './source/sourceLocale';
import type { EspaceModuleProps } from './types';

/** Local database in training mode and on the principal; the snapshot and mutations on a collaborator's browser. */
export function useSource(p: EspaceModuleProps): SourceFiches {
  const { source, tablesCollaborateur, envoyerMutation, utilisateur, formation } = p;
  return useMemo(() => {
    if (source) return source;
    if (tablesCollaborateur && !formation) return sourceInstantane(tablesCollaborateur, envoyerMutation ?? null);
    return sourceLocale(utilisateur, formation);
  }, [source, tablesCollaborateur, envoyerMutation, utilisateur, formation]);
}
