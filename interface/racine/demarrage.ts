// The boot sequence, with its reads passed in so it runs the same against the real database and in tests.
// A read that fails never holds the page on its loading face: the step falls back to its empty value. Only what the
// first face needs is read here, all at once; the dashboard's counts follow once that face is up.
import type { InfoServeur } from '../collaboration/detection';
import { paysDeStructure, fusionnerStructure, type Structure } from '../data/profil/structure';
import { choisirCompteDemarrage, estCompte, type ChoixCompte, type CompteVue } from '../access/comptes';
import { COLLABORATION_INITIALE, lireEtatCollaboration, type EtatCollaboration } from '../collaboration/etat';

export interface DependancesDemarrage {
  detecter(): Promise<InfoServeur>;
  lireComptes(): Promise<unknown[]>;
  lireParametre(cle: string): Promise<unknown>;
  lireMeta(cle: string): Promise<unknown>;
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
  };
  // The collaborator's data lives on the principal: nothing of this device's database is read.
  if (info.estCollaborateur) return vide;

  // Independent reads, issued together: the database answers them in one go while the host answers its own.
  const etatServeur = d.etatServeur;
  const [comptesLus, stockee, invitationsLues, collaboration] = await Promise.all([
    ou(d.lireComptes, [] as unknown[]),
    ou(() => d.lireParametre('structure'), undefined),
    ou(() => d.lireMeta('invitations_equipe'), undefined),
    etatServeur
      ? ou(async () => lireEtatCollaboration(await etatServeur()), COLLABORATION_INITIALE)
      : Promise.resolve(COLLABORATION_INITIALE),
  ]);
  const comptes = comptesLus.filter(estCompte);
  const choix = choisirCompteDemarrage(comptes, d.sessionUid());
  const structure = fusionnerStructure(stockee);
  const telephoneEquipe = stockee !== undefined && stockee !== null ? `${paysDeStructure(structure).indicatif} ` : '';
  const invitations = Array.isArray(invitationsLues) ? invitationsLues : [];
  return { info, comptes, choix, structure, telephoneEquipe, invitations, collaboration };
}
