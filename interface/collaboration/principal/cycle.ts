// The principal's exchange cycle: pull what the server accepted from collaborators, apply it to the local database
// through the store's two write operations, take over the accounts and invitations the server changed, publish a
// fresh snapshot.
//
// The pull empties the server's queue, so a batch that fails part-way must not be dropped: what is not yet applied
// (mutations, and the account and invitation lists that came with them) stays here and is applied first at the next
// cycle. Replaying an upsert is harmless (the record keeps its `op_uuid`), and each entry is applied in its own
// transaction, so nothing is ever half-applied. Entries that can never apply (a table that is not a module table, a
// record or a deletion without an identifier) are skipped with a sentence for the team screen instead of blocking
// the ones behind them.
import type { ResultatMutations, SessionCollaboration } from '../../host/collaboration';

export interface DependancesCycle {
  tirer(): Promise<ResultatMutations>;
  enregistrer(table: string, record: Record<string, unknown>, utilisateur: string): Promise<unknown>;
  supprimer(table: string, ids: string[], utilisateur: string): Promise<unknown>;
  stockerComptes(comptes: Record<string, unknown>[]): Promise<void>;
  stockerInvitations(liste: unknown[]): Promise<void>;
  publier(): Promise<{ ok: boolean; message: string }>;
  tablesModules: readonly string[];
}

export interface IssueCycle {
  /** Mutations written to the local database during this cycle. */
  appliquees: number;
  /** One sentence per pulled entry that could never be applied. */
  ignorees: string[];
  comptesMaj: boolean;
  /** The server's invitation list, when it sent one. */
  invitations?: unknown[];
  sessions?: SessionCollaboration[];
  revision?: number;
}

interface LotEnAttente {
  mutations: Record<string, unknown>[];
  comptes: Record<string, unknown>[] | null;
  invitations: unknown[] | null;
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
  private lot: LotEnAttente = { mutations: [], comptes: null, invitations: null };
  /** Outcomes of a cycle that then failed, still to be reported by the next one that succeeds. */
  private nonSignalees = { appliquees: 0, ignorees: [] as string[] };

  constructor(private readonly d: DependancesCycle) {}

  /** Entries pulled but not yet applied (kept across cycles after a failure). */
  get enAttente(): number {
    return this.lot.mutations.length;
  }

  /** One cycle. Rejects on the first failure; the unapplied rest is kept for the next one. */
  async cycle(): Promise<IssueCycle> {
    const tire = await this.d.tirer();
    if (!tire.ok) throw new Error(tire.message);
    this.lot.mutations.push(...tire.mutations);
    // Each pulled list is the server's complete list: a newer one replaces an older one not yet stored.
    if (Array.isArray(tire.comptes_maj) && tire.comptes_maj.length > 0) this.lot.comptes = tire.comptes_maj.filter(estObjet);
    if (Array.isArray(tire.invitations_maj)) this.lot.invitations = tire.invitations_maj;

    const issue: IssueCycle = { appliquees: 0, ignorees: [], comptesMaj: false };
    while (this.lot.mutations.length > 0) {
      const a = lireEntree(this.lot.mutations[0], this.d.tablesModules);
      if (a.type === 'upsert') await this.d.enregistrer(a.table, a.record, a.utilisateur);
      else if (a.type === 'delete') await this.d.supprimer(a.table, [a.id], a.utilisateur);
      else if (a.raison) this.nonSignalees.ignorees.push(a.raison);
      if (a.type !== 'ignorer') this.nonSignalees.appliquees++;
      this.lot.mutations.shift();
    }
    if (this.lot.comptes) {
      await this.d.stockerComptes(this.lot.comptes);
      this.lot.comptes = null;
      issue.comptesMaj = true;
    }
    if (this.lot.invitations) {
      const liste = this.lot.invitations;
      await this.d.stockerInvitations(liste);
      this.lot.invitations = null;
      issue.invitations = liste;
    }
    if (Array.isArray(tire.sessions)) issue.sessions = tire.sessions;
    if (typeof tire.revision === 'number') issue.revision = tire.revision;
    await this.d.publier();
    issue.appliquees = this.nonSignalees.appliquees;
    issue.ignorees = this.nonSignalees.ignorees;
    this.nonSignalees = { appliquees: 0, ignorees: [] };
    return issue;
  }
}
