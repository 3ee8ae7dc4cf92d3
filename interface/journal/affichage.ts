// How an audit entry reads on screen: the module's name instead of its table, the record's own reference instead of
// its id, and the device's local time. The stored entries stay as they are (their hashes depend on them).
import { MODULES } from '../data/modules/index';
import type { DefinitionModule } from '../data/modele/types';

const deux = (n: number) => String(n).padStart(2, '0');

/** "dd/mm/yyyy hh:mm:ss" in the device's time zone; a text that is not a time is shown as it is. */
export function heureLocale(horodatage: string): string {
  const d = new Date(horodatage);
  if (Number.isNaN(d.getTime())) return horodatage;
  const jour = `${deux(d.getDate())}/${deux(d.getMonth() + 1)}/${d.getFullYear()}`;
  return `${jour} ${deux(d.getHours())}:${deux(d.getMinutes())}:${deux(d.getSeconds())}`;
}

export interface CibleFiche {
  module: DefinitionModule;
  id: string;
}

/** The module record an entry names ("table:id"), or null for any other target. */
export function cibleFiche(cible: string, modules: readonly DefinitionModule[] = MODULES): CibleFiche | null {
  const i = cible.indexOf(':');
  if (i <= 0) return null;
  const module = modules.find((m) => m.table === cible.slice(0, i));
  return module ? { module, id: cible.slice(i + 1) } : null;
}

/** The record's display key: the first column of its module's list (the event, sheet or mission number…). */
export function cleAffichee(module: DefinitionModule, fiche: Record<string, unknown> | undefined): string | null {
  const v = fiche?.[module.colonnes[0]];
  return typeof v === 'string' && v.trim() !== '' ? v : typeof v === 'number' ? String(v) : null;
}

/**
 * "Événements · EVE-2026-011" for a record (its id while its key is unknown or the record is gone), the module's
 * name for a whole table, and any other target unchanged. `cles` maps a stored target to its record's key.
 */
export function cibleAffichee(cible: string, cles: Readonly<Record<string, string>> = {}, modules = MODULES): string {
  const nom = (m: DefinitionModule) => m.nomCourt ?? m.nom;
  const fiche = cibleFiche(cible, modules);
  if (fiche) return `${nom(fiche.module)} · ${cles[cible] ?? fiche.id}`;
  const module = modules.find((m) => m.table === cible);
  return module ? nom(module) : cible;
}
