// Reads module tables through the workspace's record source, with the same inputs the module screens get: the
// local database of the current mode on the principal, the received snapshot on a collaborator's browser.
import { useEffect, useState } from 'react';
import type { Fiche } from '../data/modele/types';
import { module1 } from '../data/modules/index';
import type { Structure } from '../data/profil/structure';
import { useSource } from '../workspace/useSource';

export type Lecture = { etat: 'chargement' } | { etat: 'pret'; tables: Readonly<Record<string, readonly Fiche[]>> };

/** Who reads, in which mode, from where: what the root hands to the reading screens. */
export interface ContexteLecture {
  compte: { identifiant: string; role?: unknown };
  structure: Structure;
  formation: boolean;
  /** Collaborator's browser: the snapshot tables received from the principal. */
  tablesCollaborateur?: Readonly<Record<string, unknown>>;
  /** Collaborator's browser: the invoices and credit notes received from the principal. */
  piecesCollaborateur?: readonly unknown[];
}

/** `version`: anything that changes when the data may have changed (a screen that stays open reads again then). */
export function useLectureModules(tables: readonly string[], c: ContexteLecture, version?: unknown): Lecture {
  const source = useSource({
    definition: module1,
    utilisateur: c.compte.identifiant,
    role: c.compte.role,
    devise: c.structure.devise,
    structure: c.structure,
    formation: c.formation,
    tablesCollaborateur: c.tablesCollaborateur,
  });
  const [lecture, setLecture] = useState<Lecture>({ etat: 'chargement' });
  const cle = tables.join('|');
  useEffect(() => {
    let vivant = true;
    const noms = cle.split('|');
    // These screens only read: the source may answer from what it already holds, never older than the last change.
    const lire = (t: string) => (source.lireConsultation ? source.lireConsultation(t) : source.lire(t));
    void Promise.all(noms.map((t) => lire(t).catch((): readonly Fiche[] => []))).then((lues) => {
      if (vivant) setLecture({ etat: 'pret', tables: Object.fromEntries(noms.map((t, i) => [t, lues[i]])) });
    });
    return () => {
      vivant = false;
    };
  }, [source, cle, version]);
  return lecture;
}
