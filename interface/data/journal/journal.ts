// Append-only audit journal, each entry's SHA-256 chained to the previous one.
//
// How append order is kept. An append reads the latest entry (by `horodatage`) and adds the next one inside a
// read-write IndexedDB transaction over `journal`; when called from inside `enregistrerFiche`/`supprimerFiches`
// it joins their transaction instead. IndexedDB runs read-write transactions whose scopes overlap one after the
// other, so no two appends can both read the same latest entry: the chain never forks. Within that step the new
// `horodatage` is made strictly greater than the latest one (one millisecond later when the clock has not moved),
// so the `horodatage` order that both appending and verification read is exactly the order of appending, even for
// appends in the same millisecond. The digest is computed synchronously there: awaiting WebCrypto inside the
// transaction would let IndexedDB commit it before the entry is added.
import { empreinteSha256, empreinteSha256Sync } from '../crypto/sha256';
import { uuidV4 } from '../identifiants';
import type { EntreeJournal, ResultatVerification } from '../modele/types';
import { base, tableJournal } from '../store/base';
import { EMPREINTE_ZERO, horodatageSuivant, texteChaine } from './chaine';

export { empreinteSha256 } from '../crypto/sha256';

/** Appends one entry and returns it. Joins the caller's transaction when one over `journal` is running. */
export function ajouterJournal(utilisateur: string, action: string, cible: string, details: string | number): Promise<EntreeJournal> {
  return base().transaction('rw', 'journal', async () => {
    const table = tableJournal();
    const dernier = await table.orderBy('horodatage').last();
    const partiel = {
      hash_precedent: dernier?.hash_courant ?? EMPREINTE_ZERO,
      horodatage: horodatageSuivant(new Date(), dernier?.horodatage),
      utilisateur: String(utilisateur ?? ''),
      action: String(action ?? ''),
      cible: String(cible ?? ''),
      details: String(details ?? ''),
    };
    const entree: EntreeJournal = { id: uuidV4(), ...partiel, hash_courant: empreinteSha256Sync(texteChaine(partiel)) };
    await table.add(entree);
    return entree;
  });
}

/** Walks the chain in time order; reports the first entry that fails, changes nothing. */
export async function verifierJournal(): Promise<ResultatVerification> {
  const entrees = await tableJournal().orderBy('horodatage').toArray();
  let attendu = EMPREINTE_ZERO;
  for (let i = 0; i < entrees.length; i++) {
    const e = entrees[i];
    if (e.hash_precedent !== attendu) return { intact: false, total: entrees.length, anomalieIndex: i };
    if ((await empreinteSha256(texteChaine(e))) !== e.hash_courant) return { intact: false, total: entrees.length, anomalieIndex: i };
    attendu = e.hash_courant;
  }
  return { intact: true, total: entrees.length };
}

/** The latest entries, newest first. */
export function lireJournalRecent(n = 80): Promise<EntreeJournal[]> {
  return tableJournal().orderBy('horodatage').reverse().limit(n).toArray();
}

/** The journal's acting user: the signed-in identifier, or the owner's generic name when there is none. */
export function utilisateurActif(identifiant: string | undefined | null): string {
  return identifiant ? identifiant : 'proprietaire';
}
