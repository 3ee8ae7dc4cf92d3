// What team management writes: accounts, the invitation list and their journal entries, each action in one
// transaction so an account never exists without its entry, nor a consumed code without its trace.
import { ajouterJournal } from '../../data/journal/journal';
import { base, ecrireMeta } from '../../data/store/base';
import type { CompteVue } from '../comptes';
import type { CompteCollaborateur } from './collaborateurs';
import { CLE_INVITATIONS, type Invitation } from './invitations';

export async function stockerNouveauCollaborateur(
  compte: CompteCollaborateur,
  invitations: readonly Invitation[],
  utilisateur: string,
): Promise<void> {
  const db = base();
  await db.transaction('rw', ['comptes', 'meta', 'journal'], async () => {
    await db.table('comptes').add(compte);
    await db.table('meta').put({ cle: CLE_INVITATIONS, valeur: [...invitations] });
    await ajouterJournal(utilisateur, 'AJOUT_COLLABORATEUR', compte.identifiant, compte.role);
  });
}

export async function stockerInvitations(liste: readonly unknown[]): Promise<void> {
  await ecrireMeta(CLE_INVITATIONS, [...liste]);
}

/** A hand-checked code: the list with it consumed, journalled under the collaborator's identifier. */
export async function stockerCodeValide(liste: readonly Invitation[], invitation: Invitation): Promise<void> {
  const db = base();
  await db.transaction('rw', ['meta', 'journal'], async () => {
    await db.table('meta').put({ cle: CLE_INVITATIONS, valeur: [...liste] });
    await ajouterJournal(invitation.identifiant, 'INVITATION_VALIDEE', invitation.code, '15min_ok');
  });
}

/**
 * Flips `actif` on the stored account and journals it. The owner's account is never touched: null then, as for an
 * account that is no longer stored.
 */
export async function basculerActivite(id: string, utilisateur: string): Promise<CompteVue | null> {
  const db = base();
  return db.transaction('rw', ['comptes', 'journal'], async () => {
    const compte = (await db.table('comptes').get(id)) as CompteVue | undefined;
    if (!compte || compte.role === 'proprietaire') return null;
    const modifie = { ...compte, actif: compte.actif !== true };
    await db.table('comptes').put(modifie);
    await ajouterJournal(
      utilisateur,
      modifie.actif ? 'REACTIVATION_COLLAB' : 'REVOCATION_COLLAB',
      String(compte.identifiant ?? ''),
      String(compte.role ?? ''),
    );
    return modifie;
  });
}

/** Accounts the collaboration server changed (a first sign-in's new secrets), created or replaced by `id`. */
export async function stockerComptes(comptes: readonly Record<string, unknown>[]): Promise<void> {
  const valides = comptes.filter((c) => typeof c.id === 'string' && c.id !== '');
  if (valides.length > 0) await base().table('comptes').bulkPut(valides);
}
