// The snapshot the principal hands its collaboration server: profile, accounts, invitations, every module table
// without training records, tombstones.
//
// The module tables are most of its weight (thousands of records) and rarely change between two cycles 2 s apart,
// so each table's JSON text is kept and rebuilt only after Dexie reports a committed write to that table
// ('storagemutated', fired for every write made through Dexie on this origin, whichever code path made it). A
// generation number per table makes a read that overlapped a write throw its result away instead of caching it.
import Dexie from 'dexie';
import { CLE_INVITATIONS } from '../../access/equipe/invitations';
import { lireComptes, lireMeta, lireParametre, NOM_BASE } from '../../data/store/base';
import { lireTombstones } from '../../data/store/tombstones';
import { MODULES } from '../../data/modules/index';
import { IDENTITE_APPLICATION } from '../../frame/host/marque';
import { fusionnerStructure, type Structure } from '../../frame/profil/structure';
import { lireTableJson } from './lectureTable';

export interface PartiesSnapshot {
  structure: unknown;
  comptes: readonly unknown[];
  invitations: readonly unknown[];
  /** Each module table, in module order, as the JSON text of its array. */
  tablesJson: readonly (readonly [string, string])[];
  tombstones: readonly unknown[];
}

/** `expire_le_ms` as the server compares it: the invitation's own, else the instant of its `expire_le`. */
export function invitationsPourSnapshot(liste: readonly unknown[]): unknown[] {
  return liste.map((v) => {
    if (!v || typeof v !== 'object' || Array.isArray(v)) return v;
    const i = v as Record<string, unknown>;
    if (i.expire_le_ms !== undefined && i.expire_le_ms !== null) return { ...i };
    const ms = typeof i.expire_le === 'string' ? Date.parse(i.expire_le) : NaN;
    return { ...i, expire_le_ms: Number.isFinite(ms) ? ms : 0 };
  });
}

/** The snapshot's JSON text; the cached table texts are spliced in as they are. */
export function assemblerSnapshot(p: PartiesSnapshot): string {
  const tables = p.tablesJson.map(([nom, json]) => `${JSON.stringify(nom)}:${json}`).join(',');
  return (
    `{"app_nom":${JSON.stringify(IDENTITE_APPLICATION.nom)}` +
    `,"app_version":${JSON.stringify(IDENTITE_APPLICATION.version)}` +
    `,"identifiant_paquet":${JSON.stringify(IDENTITE_APPLICATION.identifiantPaquet)}` +
    `,"structure":${JSON.stringify(p.structure)}` +
    `,"comptes":${JSON.stringify(p.comptes)}` +
    `,"invitations":${JSON.stringify(invitationsPourSnapshot(p.invitations))}` +
    `,"tables":{${tables}}` +
    `,"tombstones":${JSON.stringify(p.tombstones)}}`
  );
}

interface EntreeCache {
  generation: number;
  json: string | null;
}

const PREFIXE_CHANGEMENT = `idb://${NOM_BASE}/`;

/** Reads the parts of a snapshot, module tables through their cached JSON texts. One per page. */
export class SourceSnapshot {
  private readonly cache = new Map<string, EntreeCache>();
  private abonne = false;

  constructor(private readonly lireTable: (table: string) => Promise<string> = lireTableJson) {}

  private suivreChangements(): void {
    if (this.abonne) return;
    this.abonne = true;
    Dexie.on('storagemutated', (parties: Record<string, unknown>) => {
      for (const cle of Object.keys(parties)) {
        if (!cle.startsWith(PREFIXE_CHANGEMENT)) continue;
        const table = cle.slice(PREFIXE_CHANGEMENT.length).split('/')[0];
        const e = this.cache.get(table);
        if (e) this.cache.set(table, { generation: e.generation + 1, json: null });
      }
    });
  }

  /** Forgets every cached table, e.g. after the whole database was replaced. */
  oublier(): void {
    for (const [table, e] of this.cache) this.cache.set(table, { generation: e.generation + 1, json: null });
  }

  private async tableJson(table: string): Promise<string> {
    const e = this.cache.get(table) ?? { generation: 0, json: null };
    if (!this.cache.has(table)) this.cache.set(table, e);
    if (e.json !== null) return e.json;
    const json = await this.lireTable(table);
    // Only a read that no write overlapped may be kept.
    if (this.cache.get(table)?.generation === e.generation) this.cache.set(table, { generation: e.generation, json });
    return json;
  }

  /** The stored profile and invitations win; the in-memory ones stand in when nothing usable is stored. */
  async parties(structureEnMemoire: Structure, invitationsEnMemoire: readonly unknown[]): Promise<PartiesSnapshot> {
    this.suivreChangements();
    const stockee = await lireParametre('structure');
    const invitations = await lireMeta(CLE_INVITATIONS);
    const tablesJson: [string, string][] = [];
    for (const m of MODULES) tablesJson.push([m.table, await this.tableJson(m.table)]);
    return {
      structure: stockee !== undefined && stockee !== null ? fusionnerStructure(stockee) : structureEnMemoire,
      comptes: await lireComptes(),
      invitations: Array.isArray(invitations) ? invitations : invitationsEnMemoire,
      tablesJson,
      tombstones: await lireTombstones(),
    };
  }

  async construire(structureEnMemoire: Structure, invitationsEnMemoire: readonly unknown[]): Promise<string> {
    return assemblerSnapshot(await this.parties(structureEnMemoire, invitationsEnMemoire));
  }
}
