// Rules of a collaborator's browser that need no network: the device label, the offline queue and how it is laid
// over the principal's snapshot so the staff member sees their own pending changes at once.
import type { DefinitionModule, Valeurs } from '../../data/modele/types';
import type { MutationCollaboration } from '../../exchange/conflits/resolution';

export type Tables = Record<string, unknown[]>;

const ETIQUETTES: readonly [RegExp, string][] = [
  [/android/i, 'Téléphone / Tablette Android'],
  [/iphone|ipad|ios/i, 'iPhone / iPad'],
  [/windows/i, 'Ordinateur Windows'],
  [/mac/i, 'Ordinateur Mac'],
];

/** The label the team screen shows for this browser; the first matching family wins. */
export function etiquetteAppareil(agent: string): string {
  for (const [motif, etiquette] of ETIQUETTES) if (motif.test(agent)) return etiquette;
  return 'Navigateur collaborateur';
}

function estObjet(v: unknown): v is Record<string, unknown> {
  return !!v && typeof v === 'object' && !Array.isArray(v);
}

/** A stored queue entry the client can send again; anything else was not written by this client. */
export function estMutation(v: unknown): v is MutationCollaboration {
  if (!estObjet(v)) return false;
  if (typeof v.op_uuid !== 'string' || v.op_uuid === '' || typeof v.table !== 'string') return false;
  if (v.type === 'upsert') return estObjet(v.record);
  return v.type === 'delete' && typeof v.id === 'string';
}

/** The queue read back from storage: a missing, unreadable or non-array value counts as empty. */
export function lireFile(brut: string | null): MutationCollaboration[] {
  if (brut === null) return [];
  try {
    const v: unknown = JSON.parse(brut);
    return Array.isArray(v) ? v.filter(estMutation) : [];
  } catch {
    return [];
  }
}

/** The same operation queued again replaces its earlier copy and goes to the end. */
export function ajouterAFile(file: readonly MutationCollaboration[], m: MutationCollaboration): MutationCollaboration[] {
  return [...file.filter((x) => x.op_uuid !== m.op_uuid), m];
}

function idDe(v: unknown): unknown {
  return estObjet(v) ? v.id : undefined;
}

/** One pending operation laid over the tables: an upsert replaces by id or goes first, a delete removes. */
export function appliquerMutation(tables: Tables, m: MutationCollaboration): Tables {
  const lignes = tables[m.table] ?? [];
  if (m.type === 'upsert' && m.record) {
    const id = m.record.id;
    const i = lignes.findIndex((l) => idDe(l) === id);
    const suite = i >= 0 ? lignes.map((l, j) => (j === i ? m.record : l)) : [m.record, ...lignes];
    return { ...tables, [m.table]: suite };
  }
  if (m.type === 'delete' && m.id !== undefined) {
    return { ...tables, [m.table]: lignes.filter((l) => idDe(l) !== m.id) };
  }
  return tables;
}

export function superposerFile(tables: Tables, file: readonly MutationCollaboration[]): Tables {
  return file.reduce(appliquerMutation, tables);
}

/** One array per module, records only: a member of another shape in the snapshot reads as an empty table. */
export function tablesDepuisInstantane(modules: readonly Pick<DefinitionModule, 'table'>[], brut: unknown): Tables {
  const source = estObjet(brut) ? brut : {};
  const tables: Tables = {};
  for (const m of modules) {
    const lignes = source[m.table];
    tables[m.table] = Array.isArray(lignes) ? lignes.filter(estObjet) : [];
  }
  return tables;
}

export interface DemandeMutation {
  type: 'upsert' | 'delete';
  table: string;
  record?: Valeurs;
  id?: string;
  base_version?: number;
}

/** The mutation sent for one change: the record's own operation id when it has one, absent members left out. */
export function construireMutation(d: DemandeMutation, maintenant: Date, uuid: () => string): MutationCollaboration {
  const op = d.record && typeof d.record.op_uuid === 'string' && d.record.op_uuid !== '' ? d.record.op_uuid : uuid();
  const m: MutationCollaboration = { op_uuid: op, type: d.type, table: d.table, cree_le: maintenant.toISOString() };
  if (d.record !== undefined) m.record = d.record;
  if (d.id !== undefined) m.id = d.id;
  if (d.base_version !== undefined) m.base_version = d.base_version;
  return m;
}
