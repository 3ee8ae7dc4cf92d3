// The principal's exchange cycle: pull what the server accepted from collaborators, apply it to the local database
// through the store's two write operations, lay the fields the server set (a first access, a consumed code) over the
// stored accounts and invitations, publish a fresh snapshot.
//
// The server forgets a change only once this side holds it: each pull confirms the last entry stored since the
// previous one (its IndexedDB transaction committed), and the server keeps and sends again everything after it. A
// batch that fails part-way therefore confirms the entries applied before the failure, and the rest comes back at the
// next pull. A change may still come twice (a confirmation lost with a failed pull, a restart of this window before
// confirming): an upsert whose `op_uuid` the stored record already carries is skipped by the store, and a deletion
// replayed removes nothing more. The store keeps no other trace of an applied `op_uuid`, so an owner's later edit
// would be overwritten by a change sent again: the position to confirm is kept in the database too, and a restart
// confirms it first. The server sends its field changes again at every pull until a publication carries
// them, so those wait here only until stored. Each entry is applied in its own transaction, so nothing is ever
// half-applied. Entries that can never apply (a table that is not a module table, a record or a deletion without an
// identifier) are skipped with a sentence for the team screen instead of blocking the ones behind them.
import type { PanneDisque, ResultatMutations, SessionCollaboration } from '../../host/collaboration';
import { changementsValides, type Champs } from '../../access/equipe/champsServeur';

export interface DependancesCycle {
  /** `confirmeJusqua`: the `op_uuid` of the last pulled entry stored since the previous pull. */
  tirer(confirmeJusqua?: string): Promise<ResultatMutations>;
  enregistrer(table: string, record: Record<string, unknown>, utilisateur: string): Promise<unknown>;
  supprimer(table: string, ids: string[], utilisateur: string): Promise<unknown>;
  /** Lays first-access fields over the stored accounts (never `actif` nor `role`). */
  adopterComptes(changements: Champs[]): Promise<void>;
  /** Marks consumed codes in the stored invitation list, and returns that list. */
  adopterInvitations(changements: Champs[]): Promise<unknown[]>;
  publier(): Promise<{ ok: boolean; message: string }>;
  /** The position to confirm, kept across restarts (undefined: nothing to confirm). */
  lirePosition(): Promise<string | undefined>;
  noterPosition(position: string | undefined): Promise<void>;
  tablesModules: readonly string[];
}

export interface IssueCycle {
  /** Mutations written to the local database during this cycle. */
  appliquees: number;
  /** One sentence per pulled entry that could never be applied. */
  ignorees: string[];
  comptesMaj: boolean;
  /** The stored invitation list, when the server's changes were laid over it. */
  invitations?: unknown[];
  sessions?: SessionCollaboration[];
  revision?: number;
  /** Said by this pull while the server refuses the phones' changes (absent: the disk takes them). */
  panneDisque?: PanneDisque;
}

interface ChampsEnAttente {
  comptes: Champs[] | null;
  invitations: Champs[] | null;
}

export const UTILISATEUR_PAR_DEFAUT = 'collab_wifi';

const texte = (v: unknown): string => (typeof v === 'string' ? v : '');
const estObjet = (v: unknown): v is Record<string, unknown> => !!v && typeof v === 'object' && !Array.isArray(v);

type Application =
  | { type: 'upsert'; table: string; record: Record<string, unknown>; utilisateur: string }
  | { type: 'delete'; table: string; id: string; utilisateur: string }
  | { type: 'ignorer'; raison: string | null };

/** What one queue entry asks for, or why it is skipped (null: skipped silently, as an unknown kind of entry). */
export function lireEntree(e: Record<string, unknown>, tablesModules: readonly string[]): Application {
  const table = texte(e.table);
  const utilisateur = texte(e.utilisateur) || UTILISATEUR_PAR_DEFAUT;
  const inconnue = (): Application => ({
    type: 'ignorer',
    raison: `Modification d'un collaborateur ignorée : la table « ${table} » n'existe pas sur cet appareil.`,
  });
  if (e.type === 'upsert' && estObjet(e.record) && table !== '') {
    if (!tablesModules.includes(table)) return inconnue();
    if (texte(e.record.id) === '') {
      return { type: 'ignorer', raison: `Modification d'un collaborateur ignorée : fiche sans identifiant (${table}).` };
    }
    return { type: 'upsert', table, record: e.record, utilisateur };
  }
  if (e.type === 'delete' && table !== '') {
    if (!tablesModules.includes(table)) return inconnue();
    if (texte(e.id) === '') {
      return { type: 'ignorer', raison: `Suppression d'un collaborateur ignorée : identifiant manquant (${table}).` };
    }
    return { type: 'delete', table, id: texte(e.id), utilisateur };
  }
  return { type: 'ignorer', raison: null };
}

export class Synchroniseur {
  private lot: ChampsEnAttente = { comptes: null, invitations: null };
  /** The last pulled entry stored and not yet confirmed to the server. */
  private aConfirmer: string | undefined;
  private positionLue = false;
  /** Entries of the last pull that a failure left unapplied (the server sends them again). */
  private restants = 0;
  /** Outcomes of a cycle that then failed, still to be reported by the next one that succeeds. */
  private nonSignalees = { appliquees: 0, ignorees: [] as string[] };

  constructor(private readonly d: DependancesCycle) {}

  /** Entries pulled but not yet applied (after a failure; the server still holds them). */
  get enAttente(): number {
    return this.restants;
  }

  /** One cycle. Rejects on the first failure; the server keeps the unapplied rest for the next one. */
  async cycle(): Promise<IssueCycle> {
    if (!this.positionLue) {
      this.aConfirmer = await this.d.lirePosition();
      this.positionLue = true;
    }
    const confirme = this.aConfirmer;
    const tire = await this.d.tirer(confirme);
    if (!tire.ok) throw new Error(tire.message);
    this.aConfirmer = undefined;
    // Confirmed: a stale position must never be confirmed again, where the same op_uuid might come back much later.
    if (confirme) await this.d.noterPosition(undefined);
    // Each pull carries every field change the server still holds: a newer set replaces an older one not yet stored.
    const comptes = changementsValides(tire.comptes_maj, 'id');
    const invitations = changementsValides(tire.invitations_maj, 'code');
    if (comptes.length > 0) this.lot.comptes = comptes;
    if (invitations.length > 0) this.lot.invitations = invitations;
    try {
      await this.appliquer(tire.mutations);
    } finally {
      if (tire.jusqua && this.restants === 0) this.aConfirmer = tire.jusqua;
      if (this.aConfirmer) await this.d.noterPosition(this.aConfirmer);
    }

    const issue: IssueCycle = { appliquees: 0, ignorees: [], comptesMaj: false };
    if (this.lot.comptes) {
      await this.d.adopterComptes(this.lot.comptes);
      this.lot.comptes = null;
      issue.comptesMaj = true;
    }
    if (this.lot.invitations) {
      issue.invitations = await this.d.adopterInvitations(this.lot.invitations);
      this.lot.invitations = null;
    }
    if (Array.isArray(tire.sessions)) issue.sessions = tire.sessions;
    if (typeof tire.revision === 'number') issue.revision = tire.revision;
    if (tire.panne_disque) issue.panneDisque = tire.panne_disque;
    await this.d.publier();
    issue.appliquees = this.nonSignalees.appliquees;
    issue.ignorees = this.nonSignalees.ignorees;
    this.nonSignalees = { appliquees: 0, ignorees: [] };
    return issue;
  }

  private async appliquer(mutations: Record<string, unknown>[]): Promise<void> {
    this.restants = mutations.length;
    for (const entree of mutations) {
      const a = lireEntree(entree, this.d.tablesModules);
      if (a.type === 'upsert') await this.d.enregistrer(a.table, a.record, a.utilisateur);
      else if (a.type === 'delete') await this.d.supprimer(a.table, [a.id], a.utilisateur);
      else if (a.raison) this.nonSignalees.ignorees.push(a.raison);
      if (a.type !== 'ignorer') this.nonSignalees.appliquees++;
      // Stored (or never storable): the server may forget it from here on.
      this.aConfirmer = texte(entree.op_uuid) || this.aConfirmer;
      this.restants--;
    }
  }
}
