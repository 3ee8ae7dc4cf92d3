import type { InfoServeur } from '../collaboration/detection';
import type { Conflit } from '../exchange/conflits/types';
import { fusionnerStructure, type Structure } from '../data/profil/structure';
import { COLLABORATION_INITIALE, type EtatCollaboration } from '../collaboration/etat';
import type { CompteVue } from '../access/comptes';

/** What the root shares between screens, beside navigation (kept in its own reducer). */
export interface EtatRacine {
  pret: boolean;
  info: InfoServeur;
  jeton: string;
  messageRejoindre: string;
  compte: CompteVue | null;
  comptes: CompteVue[];
  verrouille: boolean;
  raisonVerrou: string;
  structure: Structure;
  comptages: Record<string, number>;
  formation: boolean;
  conflits: Conflit[];
  /** The team screen's message line, written also by conflict resolutions made over any screen. */
  collaboration: EtatCollaboration;
  invitations: unknown[];
  telephoneEquipe: string;
  tables: Record<string, unknown[]>;
  /** Collaborator mode: the invoices and credit notes received from the principal. */
  pieces: unknown[];
  enLigne: boolean;
  sauvegardeOuverte: boolean;
  barreLateraleRepliee: boolean;
}

export const ETAT_RACINE_INITIAL: EtatRacine = {
  pret: false,
  info: { estCollaborateur: false, codeInvitation: '' },
  jeton: '',
  messageRejoindre: '',
  compte: null,
  comptes: [],
  verrouille: false,
  raisonVerrou: '',
  structure: fusionnerStructure(undefined),
  comptages: {},
  formation: false,
  conflits: [],
  collaboration: COLLABORATION_INITIALE,
  invitations: [],
  telephoneEquipe: '',
  tables: {},
  pieces: [],
  enLigne: true,
  sauvegardeOuverte: false,
  barreLateraleRepliee: false,
};
