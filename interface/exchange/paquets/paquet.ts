// The synchronisation package: every record outside training mode and the tombstones of deletions, as a JSON file
// another device imports. Import refuses a damaged file before changing anything; after that each step writes
// on its own, in the order deletions, then tables in module order.
import type { Valeurs } from '../../data/modele/types';
import { MODULES } from '../../data/modules/index';
import { base, lireTable } from '../../data/store/base';
import { alignerPaiementsApresImport } from '../../data/store/fiches';
import { TABLE_CAISSE } from '../../data/store/paiements';
import { appliquerTombstones, lireTombstones } from '../../data/store/tombstones';
import type { Conflit } from '../conflits/types';
import { comparerPaquet } from './comparaison';

export const VERSION_FORMAT_PAQUET = 1;
export const MESSAGE_PAQUET_INVALIDE = 'Fichier de synchronisation invalide.';
const CLE_APPAREIL = 'korval-appareil-sync';

export function nomFichierPaquet(ms: number = Date.now()): string {
  return `sync-fsv-${ms}.json`;
}

function huitHex(): string {
  const o = new Uint8Array(4);
  crypto.getRandomValues(o);
  return Array.from(o, (b) => b.toString(16).padStart(2, '0'))
    .join('')
    .toUpperCase();
}

/** "FSV-" and 8 upper-case hex digits, drawn once and kept in this device's storage. */
export function identifiantAppareil(stockage: Pick<Storage, 'getItem' | 'setItem'> | undefined = globalThis.localStorage): string {
  try {
    const lu = stockage?.getItem(CLE_APPAREIL);
    if (lu && /^FSV-[0-9A-F]{8}$/.test(lu)) return lu;
    const nouveau = `FSV-${huitHex()}`;
    stockage?.setItem(CLE_APPAREIL, nouveau);
    return nouveau;
  } catch {
    return `FSV-${huitHex()}`;
  }
}

export async function construirePaquet(appareil: string, maintenant = new Date()) {
  const tables: Record<string, Valeurs[]> = {};
  for (const def of MODULES) tables[def.table] = (await lireTable<Valeurs>(def.table)).filter((f) => f.est_formation !== true);
  return {
    version_format: VERSION_FORMAT_PAQUET,
    appareil_emetteur: appareil,
    genere_le: maintenant.toISOString(),
    tables,
    tombstones: await lireTombstones(),
  };
}

export function messagePaquetExporte(tombstones: number, enregistrement: { ok: boolean; message: string }): string {
  if (!enregistrement.ok) return enregistrement.message;
  return `Paquet de synchronisation exporté (incluant ${tombstones} suppression(s)). ${enregistrement.message}`;
}

interface PaquetLu {
  tables: Record<string, Valeurs[]>;
  tombstones: unknown[];
}

const estObjet = (v: unknown): v is Record<string, unknown> => !!v && typeof v === 'object' && !Array.isArray(v);

/**
 * Only deletions in the module tables are taken: the stored list keeps the newest 2,000, so deletions of any other
 * name would push real ones out, and the device that still holds such a record would then bring it back at its next
 * exchange. (A real deletion older than the newest 2,000 still goes that way: the bound is what a deletion relies on.)
 */
function tombstoneDeModule(t: unknown): boolean {
  return estObjet(t) && typeof t.id === 'string' && t.id !== '' && MODULES.some((d) => d.table === t.table);
}

/**
 * The parts of a package the import reads, or null when the text is not a package: not JSON, neither `tables` nor
 * `tombstones`, or a record without a text identifier in one of the module tables.
 */
export function lirePaquet(texte: string): PaquetLu | null {
  let brut: unknown;
  try {
    brut = JSON.parse(texte);
  } catch {
    return null;
  }
  if (!estObjet(brut)) return null;
  const aTables = estObjet(brut.tables);
  const aTombes = Array.isArray(brut.tombstones);
  if (!aTables && !aTombes) return null;
  const tables: Record<string, Valeurs[]> = {};
  for (const def of MODULES) {
    const lignes = aTables ? (brut.tables as Record<string, unknown>)[def.table] : undefined;
    if (!Array.isArray(lignes)) continue;
    if (!lignes.every((f) => estObjet(f) && typeof f.id === 'string' && f.id !== '')) return null;
    tables[def.table] = lignes as Valeurs[];
  }
  return { tables, tombstones: aTombes ? (brut.tombstones as unknown[]).filter(tombstoneDeModule) : [] };
}

export interface BilanImport {
  ajoutes: number;
  remplaces: number;
  supprimes: number;
  conflits: Conflit[];
}

/** Deletions first, then each table in module order; new and newer records are stored exactly as they came. */
export async function appliquerPaquet(p: PaquetLu, utilisateur: string): Promise<BilanImport> {
  const bilan: BilanImport = { ajoutes: 0, remplaces: 0, supprimes: 0, conflits: [] };
  const caisseAvant = await lireTable<Valeurs>(TABLE_CAISSE);
  if (p.tombstones.length > 0) bilan.supprimes = await appliquerTombstones(p.tombstones, utilisateur);
  for (const def of MODULES) {
    const entrantes = p.tables[def.table];
    if (!entrantes) continue;
    const r = comparerPaquet(await lireTable<Valeurs>(def.table), entrantes, def.table);
    const aEcrire = [...r.ajoutes, ...r.remplaces];
    if (aEcrire.length > 0) await base().table(def.table).bulkPut(aEcrire);
    bilan.ajoutes += r.ajoutes.length;
    bilan.remplaces += r.remplaces.length;
    bilan.conflits.push(...r.conflits);
  }
  await alignerPaiementsApresImport(caisseAvant, utilisateur);
  return bilan;
}

export function messageImport(b: BilanImport): string {
  return `Synchronisation : ${b.ajoutes} ajouté(s), ${b.remplaces} mis à jour, ${b.supprimes} supprimé(s), ${b.conflits.length} conflit(s) à arbitrer.`;
}
