// Settling one conflict. On the principal the chosen side becomes a new version above both, stored directly (no
// tombstone is touched) with its journal entry in the same transaction. In a collaborator's browser nothing is
// stored locally: keeping the local side sends it again with the force flag, and either way the browser drops its
// pending copies of that record and reloads the principal's data.
import { ajouterJournal } from '../../data/journal/journal';
import { uuidV4 } from '../../data/identifiants';
import type { Valeurs } from '../../data/modele/types';
import { moduleParTable } from '../../data/modules/index';
import { base } from '../../data/store/base';
import { alignerPaiementsApresImport } from '../../data/store/fiches';
import { TABLE_CAISSE, TABLE_EVENEMENTS } from '../../data/store/paiements';
import { versionDe, type ChoixConflit, type Conflit } from './types';

export type IssueResolution = { ok: true; message: string } | { ok: false; message: string };

/** The record that settles the conflict: the chosen side under a new version and operation, changed now. */
export function ficheResolue(c: Conflit, choix: ChoixConflit, maintenant: Date, opUuid: string = uuidV4()): Valeurs {
  const version = Math.max(versionDe(c.local), versionDe(c.distant)) + 1;
  const choisie = choix === 'local' ? c.local : c.distant;
  return { ...choisie, version_enregistrement: version, op_uuid: opUuid, modifie_le: maintenant.toISOString() };
}

export function messageResolution(c: Conflit, choix: ChoixConflit): string {
  const suite = choix === 'local' ? 'version locale conservée' : 'version distante appliquée';
  return `Conflit résolu sur ${String(c.id).slice(0, 10)} (${suite}).`;
}

export async function resoudreSurPrincipal(
  c: Conflit,
  choix: ChoixConflit,
  utilisateur: string,
  maintenant = new Date(),
): Promise<Valeurs> {
  if (!moduleParTable(c.table)) throw new Error(`Table inconnue : ${c.table}`);
  const fiche = ficheResolue(c, choix, maintenant);
  // A settled cash movement may change what its event has been paid: the event follows in the same transaction.
  const caisse = c.table === TABLE_CAISSE;
  const tables = caisse ? [c.table, 'journal', TABLE_EVENEMENTS, 'meta'] : [c.table, 'journal'];
  await base().transaction('rw', tables, async () => {
    const avant = caisse ? await base().table<Valeurs>(TABLE_CAISSE).toArray() : [];
    await base().table(c.table).put(fiche);
    await ajouterJournal(
      utilisateur,
      choix === 'local' ? 'CONFLIT_RESOLU_LOCAL' : 'CONFLIT_RESOLU_DISTANT',
      `${c.table}:${c.id}`,
      `version=${fiche.version_enregistrement}`,
    );
    if (caisse) await alignerPaiementsApresImport(avant, utilisateur);
  });
  return fiche;
}

/** One queued or sent change, as the collaboration server takes it. */
export interface MutationCollaboration {
  op_uuid: string;
  type: 'upsert' | 'delete';
  table: string;
  record?: Valeurs;
  id?: string;
  base_version?: number;
  cree_le: string;
  [autre: string]: unknown;
}

/** What the collaborator client lends the resolution: sending, its offline queue and the snapshot refresh. */
export interface AccesCollaborateur {
  envoyer(mutation: MutationCollaboration, force: boolean): Promise<{ ok: boolean; message?: string }>;
  lireFileHorsLigne(): MutationCollaboration[];
  /** May resolve once the queue is on disk. */
  ecrireFileHorsLigne(file: MutationCollaboration[]): void | Promise<void>;
  rechargerInstantane(): Promise<void>;
}

/** The offline queue without the pending writes of that record; pending deletions stay. */
export function fileSansFiche(file: readonly MutationCollaboration[], table: string, id: string): MutationCollaboration[] {
  return file.filter((m) => !(m.table === table && m.record && typeof m.record === 'object' && m.record.id === id));
}

export async function resoudreChezCollaborateur(
  c: Conflit,
  choix: ChoixConflit,
  acces: AccesCollaborateur,
  maintenant = new Date(),
): Promise<IssueResolution> {
  if (choix === 'local') {
    const mutation: MutationCollaboration = {
      op_uuid: uuidV4(),
      type: 'upsert',
      table: c.table,
      record: c.local,
      base_version: versionDe(c.distant),
      cree_le: maintenant.toISOString(),
    };
    const r = await acces.envoyer(mutation, true);
    if (!r.ok) return { ok: false, message: r.message ?? "Action refusée par l'appareil maître." };
  }
  await acces.ecrireFileHorsLigne(fileSansFiche(acces.lireFileHorsLigne(), c.table, c.id));
  await acces.rechargerInstantane();
  return { ok: true, message: messageResolution(c, choix) };
}

export interface ContexteResolution {
  /** The signed-in identifier, for the principal's journal entry. */
  utilisateur: string;
  /** Present in a collaborator's browser with an open network session. */
  collaborateur?: AccesCollaborateur | null;
  estCollaborateur: boolean;
}

/** Never throws: a failure leaves the conflict where it is and says why. */
export async function resoudreConflit(c: Conflit, choix: ChoixConflit, ctx: ContexteResolution): Promise<IssueResolution> {
  try {
    if (ctx.estCollaborateur) {
      if (!ctx.collaborateur) return { ok: false, message: 'Session Wi-Fi non active.' };
      return await resoudreChezCollaborateur(c, choix, ctx.collaborateur);
    }
    await resoudreSurPrincipal(c, choix, ctx.utilisateur);
    return { ok: true, message: messageResolution(c, choix) };
  } catch (e) {
    return { ok: false, message: `Résolution impossible : ${e instanceof Error ? e.message : String(e)}` };
  }
}
