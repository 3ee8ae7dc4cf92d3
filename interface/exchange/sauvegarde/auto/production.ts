// An automatic backup's file, from the database to the Base64 the host writes. The key was derived once from the
// owner's phrase and is kept by the host; each file has a fresh IV and carries the key's salt, so it is a normal
// backup file that the phrase opens in any installation.
import { lireParametre } from '../../../data/store/base';
import { OCTETS_PAR_MORCEAU } from '../../../host/morceaux';
import { base64EnTranches } from '../../octets';
import { ALGORITHME, ITERATIONS_SAUVEGARDE, KDF, octetsFichierSauvegarde, VERSION_ENVELOPPE } from '../enveloppe';
import { moteurDisponible, type MoteurCrypto } from '../moteurs';
import { construireClair } from '../restauration';

export const OCTETS_SEL = 16;
const OCTETS_IV = 12;

function aleatoire(n: number): Uint8Array {
  const o = new Uint8Array(n);
  crypto.getRandomValues(o);
  return o;
}

/** The key the host keeps instead of the phrase, with its salt: the same derivation as a manual backup's. */
export async function deriverCleAuto(
  phrase: string,
  moteur: MoteurCrypto = moteurDisponible(),
): Promise<{ cle: Uint8Array; sel: Uint8Array }> {
  const sel = aleatoire(OCTETS_SEL);
  return { cle: await moteur.deriverCle(phrase, sel, ITERATIONS_SAUVEGARDE), sel };
}

/** The saved profile is what a restore brings back; a device that never saved one backs up the defaults (none). */
async function structureEnregistree(): Promise<unknown> {
  return (await lireParametre('structure')) ?? {};
}

/**
 * `octets`: the file's length, which the host checks against what the Base64 decodes to before writing. `grand`:
 * a file too large for one call, whose bytes go to the host in pieces.
 */
export type FichierAuto = { base64: string; octets: number } | { grand: Uint8Array };

export async function fichierSauvegardeAuto(
  cle: Uint8Array,
  sel: Uint8Array,
  maintenant: Date,
  moteur: MoteurCrypto = moteurDisponible(),
): Promise<FichierAuto> {
  const clair = await construireClair(await structureEnregistree(), maintenant);
  const iv = aleatoire(OCTETS_IV);
  const donnees = await moteur.chiffrer(cle, iv, new TextEncoder().encode(JSON.stringify(clair)));
  const enveloppe = { version: VERSION_ENVELOPPE, algorithme: ALGORITHME, kdf: KDF, iterations: ITERATIONS_SAUVEGARDE, sel, iv, donnees };
  const octets = await octetsFichierSauvegarde(enveloppe);
  if (octets.length > OCTETS_PAR_MORCEAU) return { grand: octets };
  return { base64: await base64EnTranches(octets), octets: octets.length };
}
