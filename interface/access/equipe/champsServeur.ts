// What the collaboration server may change in the owner's lists, and only that: a first access sets the account's
// own salt and derivations and ends its first access; a sign-in with a code consumes it. Who is in (`actif`), with
// which role, and which invitations exist are the owner's alone, so the server's changes arrive as fields per entry
// and are laid over what is stored here, never in place of it.

export const CHAMPS_PREMIER_ACCES = ['sel_hex', 'pin_hash_hex', 'mot_de_passe_hash_hex', 'premier_acces'] as const;

export type Champs = Record<string, unknown>;

const estObjet = (v: unknown): v is Champs => !!v && typeof v === 'object' && !Array.isArray(v);

/** The pulled changes that name an entry by a non-empty text key. */
export function changementsValides(v: unknown, cle: 'id' | 'code'): Champs[] {
  return Array.isArray(v) ? v.filter((c): c is Champs => estObjet(c) && typeof c[cle] === 'string' && c[cle] !== '') : [];
}

/** The account with the server's first-access fields, or null when none applies (revoked, or nothing to change). */
export function compteAvecChamps(compte: Champs, changement: Champs): Champs | null {
  if (compte.actif !== true) return null;
  const champs = CHAMPS_PREMIER_ACCES.filter((c) => c in changement && compte[c] !== changement[c]);
  if (champs.length === 0) return null;
  const r = { ...compte };
  for (const c of champs) r[c] = changement[c];
  return r;
}

/** The invitation list with the codes the server consumed marked so; every other invitation and field unchanged. */
export function invitationsAvecChamps(liste: readonly unknown[], changements: readonly Champs[]): unknown[] {
  const consommes = new Set(changements.filter((c) => c.statut === 'consommee').map((c) => c.code));
  return liste.map((i) => (estObjet(i) && consommes.has(i.code) && i.statut !== 'consommee' ? { ...i, statut: 'consommee' } : i));
}
