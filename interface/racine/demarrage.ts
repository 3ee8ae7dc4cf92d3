// The boot sequence, with its reads passed in so it runs the same against the real database and in tests.
// A read that fails never holds the page on its loading face: the step falls back to its empty value.
import type { InfoServeur } from '../collaboration/detection';
import { paysDeStructure, fusionnerStructure, type Structure } from '../data/profil/structure';
import { choisirCompteDemarrage, estCompte, type ChoixCompte, type CompteVue } from '../access/comptes';
import { COLLABORATION_INITIALE, lireEtatCollaboration, type EtatCollaboration } from '../collaboration/etat';

export interface DependancesDemarrage {
  detecter(): Promise<InfoServeur>;
  lireComptes(): Promise<unknown[]>;
  lireParametre(cle: string): Promise<unknown>;
  lireMeta(cle: string): Promise<unknown>;
  compter(): Promise<Record<string, number>>;
  sessionUid(): string | null;
  /** Null outside a native host: a browser has no server of its own to ask about. */
  etatServeur: (() => Promise<unknown>) | null;
}

export interface ResultatDemarrage {
  info: InfoServeur;
  comptes: CompteVue[];
  choix: ChoixCompte;
  structure: Structure;
  telephoneEquipe: string;
  invitations: unknown[];
  collaboration: EtatCollaboration;
  comptages: Record<string, number>;
}

async function ou<T>(promesse: () => Promise<T>, secours: T): Promise<T> {
  try {
    return await promesse();
  } catch {
    return secours;
  }
}

export async function demarrer(d: DependancesDemarrage): Promise<ResultatDemarrage> {
  const info = await ou(d.detecter, { estCollaborateur: false, codeInvitation: '' });
  const vide: ResultatDemarrage = {
    info,
    comptes: [],
    choix: { compte: null, verrouille: false, raison: '' },
    structure: fusionnerStructure(undefined),
    telephoneEquipe: '',
    invitations: [],
    collaboration: COLLABORATION_INITIALE,
    comptages: {},
  };
  // The collaborator's data lives on the principal: nothing of this device's database is read.
  if (info.estCollaborateur) return vide;

  const comptes = (await ou(d.lireComptes, [] as unknown[])).filter(estCompte);
  const choix = choisirCompteDemarrage(comptes, d.sessionUid());

  const stockee = await ou(() => d.lireParametre('structure'), undefined);
  const structure = fusionnerStructure(stockee);
  const telephoneEquipe = stockee !== undefined && stockee !== null ? `${paysDeStructure(structure).indicatif} ` : '';

  const invitationsLues = await ou(() => d.lireMeta('invitations_equipe'), undefined);
  const invitations = Array.isArray(invitationsLues) ? invitationsLues : [];

  const etatServeur = d.etatServeur;
  const collaboration = etatServeur
    ? await ou(async () => lireEtatCollaboration(await etatServeur()), COLLABORATION_INITIALE)
    : COLLABORATION_INITIALE;

  const comptages = await ou(d.compter, {});
  return { info, comptes, choix, structure, telephoneEquipe, invitations, collaboration, comptages };
}
