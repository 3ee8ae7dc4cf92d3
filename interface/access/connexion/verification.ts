// PIN screen rules: the checks run in the stated order, and a revoked account is refused before any derivation.
export interface CompteConnexion {
  id: string;
  identifiant: string;
  nom_complet?: string;
  sel_hex?: string;
  pin_hash_hex?: string;
  actif?: unknown;
  [autre: string]: unknown;
}

export type ResultatConnexion = { ok: true; compte: CompteConnexion } | { ok: false; message: string; viderPin: boolean };

export const estActif = (c: CompteConnexion): boolean => c.actif !== false;

export function statutPin(n: number, verification: boolean): string {
  if (verification) return 'Vérification sécurisée…';
  if (n === 0) return 'Saisissez vos 6 chiffres';
  if (n < 6) return `${n} / 6 chiffres saisis`;
  return 'PIN complet — prêt à déverrouiller';
}

/**
 * The account the field starts on: the one that last signed in (the one whose session locked) while it is still
 * active, else the first active one in primary-key order, else the first one.
 */
export function compteInitial(comptes: readonly CompteConnexion[], dernierId: string | null = null): CompteConnexion | undefined {
  const dernier = dernierId ? comptes.find((c) => c.id === dernierId && estActif(c)) : undefined;
  if (dernier) return dernier;
  const tries = [...comptes].sort((a, b) => (a.id < b.id ? -1 : a.id > b.id ? 1 : 0));
  return tries.find(estActif) ?? tries[0];
}

export function libelleCompte(c: CompteConnexion): string {
  return `${c.nom_complet ?? c.identifiant} (${c.identifiant})`;
}

export async function verifierConnexion(
  comptes: readonly CompteConnexion[],
  identifiantSaisi: string,
  pin: string,
  deriver: (secret: string, selHex: string) => Promise<string>,
): Promise<ResultatConnexion> {
  const identifiant = identifiantSaisi.trim().toLowerCase();
  if (identifiant === '') return { ok: false, message: 'Sélectionnez ou saisissez votre identifiant.', viderPin: false };
  if (!/^\d{6}$/.test(pin)) return { ok: false, message: 'Saisissez votre code PIN personnel à 6 chiffres.', viderPin: false };
  const compte = comptes.find(
    (c) =>
      String(c.identifiant ?? '')
        .trim()
        .toLowerCase() === identifiant,
  );
  if (!compte) return { ok: false, message: 'Identifiant introuvable sur cet appareil.', viderPin: false };
  if (!estActif(compte)) return { ok: false, message: 'Ce compte a été révoqué par le Propriétaire.', viderPin: false };
  const candidat = await deriver(pin, String(compte.sel_hex ?? ''));
  if (candidat !== compte.pin_hash_hex) return { ok: false, message: 'Code PIN incorrect. Veuillez réessayer.', viderPin: true };
  return { ok: true, compte };
}
