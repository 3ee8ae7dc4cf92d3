// What team management writes: accounts, the invitation list and their journal entries, each action in one
// transaction so an account never exists without its entry, nor a consumed code without its trace.
import { ajouterJournal } from '../../data/journal/journal';
import { base, ecrireMeta, lireMeta } from '../../data/store/base';
import { compteAvecChamps, invitationsAvecChamps, type Champs } from './champsServeur';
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

/** Lays the first-access fields the collaboration server reports over the stored accounts, in one transaction. */
export async function adopterChampsComptes(changements: readonly Champs[]): Promise<void> {
  const db = base();
  await db.transaction('rw', 'comptes', async () => {
    for (const c of changements) {
      const stocke = (await db.table('comptes').get(c.id as string)) as Champs | undefined;
      const modifie = stocke ? compteAvecChamps(stocke, c) : null;
      if (modifie) await db.table('comptes').put(modifie);
    }
  });
}

/** Marks the codes the collaboration server consumed in the stored invitation list; returns the list as stored. */
export async function adopterChampsInvitations(changements: readonly Champs[]): Promise<unknown[]> {
  const db = base();
  return db.transaction('rw', 'meta', async () => {
    const stockee = await lireMeta(CLE_INVITATIONS);
    const liste = invitationsAvecChamps(Array.isArray(stockee) ? stockee : [], changements);
    await ecrireMeta(CLE_INVITATIONS, liste);
    return liste;
  });
}
