// What an incoming package brings to one table: records unknown here, newer versions, and records changed on both
// sides from the same version. A difference only in when or by which operation a record was last written is no
// difference: the same edit arriving twice must not ask the user to choose.
import type { Valeurs } from '../../data/modele/types';
import { versionDe, type Conflit } from '../conflits/types';

export interface ComparaisonPaquet {
  ajoutes: Valeurs[];
  remplaces: Valeurs[];
  conflits: Conflit[];
}

const IGNORES = new Set(['modifie_le', 'op_uuid']);

function memeValeur(a: unknown, b: unknown): boolean {
  if (a === b) return true;
  if (typeof a !== 'object' || typeof b !== 'object' || a === null || b === null) return false;
  return JSON.stringify(a) === JSON.stringify(b);
}

export function different(a: Valeurs, b: Valeurs): boolean {
  const cles = new Set([...Object.keys(a), ...Object.keys(b)]);
  for (const cle of cles) if (!IGNORES.has(cle) && !memeValeur(a[cle], b[cle])) return true;
  return false;
}

export function comparerPaquet(locales: readonly Valeurs[], entrantes: readonly Valeurs[], table: string): ComparaisonPaquet {
  const parId = new Map<unknown, Valeurs>();
  for (const f of locales) parId.set(f.id, f);
  const r: ComparaisonPaquet = { ajoutes: [], remplaces: [], conflits: [] };
  for (const entrante of entrantes) {
    const locale = parId.get(entrante.id);
    if (!locale) r.ajoutes.push(entrante);
    else if (versionDe(entrante) > versionDe(locale)) r.remplaces.push(entrante);
    else if (versionDe(entrante) === versionDe(locale) && different(locale, entrante))
      r.conflits.push({ table, id: String(entrante.id), local: locale, distant: entrante, source: 'paquet' });
  }
  return r;
}
