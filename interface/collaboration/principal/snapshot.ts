// The snapshot the principal hands its collaboration server: profile, accounts, invitations, every module table
// without training records, tombstones.
//
// The module tables are most of its weight (thousands of records, megabytes of JSON that the host parses again at
// every publication) and rarely change between two cycles 2 s apart. So:
// - each table's JSON text is kept and rebuilt only after Dexie reports a committed write to that table
//   ('storagemutated', fired for every write made through Dexie on this origin, whichever code path made it); a
//   generation number per table makes a read that overlapped a write throw its result away instead of keeping it;
// - a publication leaves `tables` (and `tombstones`) out when they are exactly what the server last accepted from
//   us. The server then keeps its own copy, which is that same publication plus the collaborators' changes it
//   accepted since; a full publication would rebuild exactly that (it replays those pending changes on top), so the
//   result is identical while the host parses kilobytes instead of megabytes. Profile, accounts and invitations are
//   always sent, and every publication still counts as one (its revision, its session checks).
import Dexie from 'dexie';
import { CLE_INVITATIONS } from '../../access/equipe/invitations';
import { lireComptes, lireMeta, lireParametre, NOM_BASE } from '../../data/store/base';
import { lireTombstones } from '../../data/store/tombstones';
import { MODULES } from '../../data/modules/index';
import { IDENTITE_APPLICATION } from '../../host/marque';
import { fusionnerStructure, type Structure } from '../../data/profil/structure';
import { lireTableJson, type TableLue } from './lectureTable';

export interface PartiesSnapshot {
  structure: unknown;
  comptes: readonly unknown[];
  invitations: readonly unknown[];
  /** Each module table, in module order, as the JSON text of its array; absent: left out of this publication. */
  tablesJson?: readonly (readonly [string, string])[];
  /** The tombstone list as JSON text; absent: left out. */
  tombstonesJson?: string;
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
  let json =
    `{"app_nom":${JSON.stringify(IDENTITE_APPLICATION.nom)}` +
    `,"app_version":${JSON.stringify(IDENTITE_APPLICATION.version)}` +
    `,"identifiant_paquet":${JSON.stringify(IDENTITE_APPLICATION.identifiantPaquet)}` +
    `,"structure":${JSON.stringify(p.structure)}` +
    `,"comptes":${JSON.stringify(p.comptes)}` +
    `,"invitations":${JSON.stringify(invitationsPourSnapshot(p.invitations))}`;
  if (p.tablesJson) json += `,"tables":{${p.tablesJson.map(([nom, t]) => `${JSON.stringify(nom)}:${t}`).join(',')}}`;
  if (p.tombstonesJson !== undefined) json += `,"tombstones":${p.tombstonesJson}`;
  return `${json}}`;
}

export interface SnapshotPret {
  json: string;
  /** Records outside training mode per module id, as read for this snapshot (the dashboard's counts). */
  comptages: Record<string, number>;
  /** To call once the server accepted it: later publications may then leave out what did not change. */
  retenir(): void;
}

interface EntreeCache {
  generation: number;
  lue: TableLue | null;
}

interface Publie {
  tables: readonly (readonly [string, string])[];
  tombstones: string;
}

const PREFIXE_CHANGEMENT = `idb://${NOM_BASE}/`;

const memesTables = (a: readonly (readonly [string, string])[], b: readonly (readonly [string, string])[]) =>
  a.length === b.length && a.every(([nom, json], i) => nom === b[i][0] && json === b[i][1]);

/** Builds snapshots, module tables through their cached JSON texts. One per page. */
export class SourceSnapshot {
  private readonly cache = new Map<string, EntreeCache>();
  private abonne = false;
  private publie: Publie | null = null;

  constructor(private readonly lireTable: (table: string) => Promise<TableLue> = lireTableJson) {}

  private suivreChangements(): void {
    if (this.abonne) return;
    this.abonne = true;
    Dexie.on('storagemutated', (parties: Record<string, unknown>) => {
      for (const cle of Object.keys(parties)) {
        if (!cle.startsWith(PREFIXE_CHANGEMENT)) continue;
        const table = cle.slice(PREFIXE_CHANGEMENT.length).split('/')[0];
        const e = this.cache.get(table);
        if (e) this.cache.set(table, { generation: e.generation + 1, lue: null });
      }
    });
  }

  /** The next publication carries everything (the server was started, stopped, or refused the last one). */
  oublierPublication(): void {
    this.publie = null;
  }

  private async table(table: string): Promise<TableLue> {
    const e = this.cache.get(table) ?? { generation: 0, lue: null };
    if (!this.cache.has(table)) this.cache.set(table, e);
    if (e.lue !== null) return e.lue;
    const lue = await this.lireTable(table);
    // Only a read that no write overlapped may be kept.
    if (this.cache.get(table)?.generation === e.generation) this.cache.set(table, { generation: e.generation, lue });
    return lue;
  }

  /**
   * The stored profile and invitations win; the in-memory ones stand in when nothing usable is stored. `complet`
   * false leaves out the tables and tombstones that the server already holds from the last retained publication.
   */
  async construire(structureEnMemoire: Structure, invitationsEnMemoire: readonly unknown[], complet = true): Promise<SnapshotPret> {
    this.suivreChangements();
    const stockee = await lireParametre('structure');
    const invitations = await lireMeta(CLE_INVITATIONS);
    const tables: [string, string][] = [];
    const comptages: Record<string, number> = {};
    for (const m of MODULES) {
      const lue = await this.table(m.table);
      tables.push([m.table, lue.json]);
      comptages[m.id] = lue.nombre;
    }
    const tombstones = JSON.stringify(await lireTombstones());
    const parties: PartiesSnapshot = {
      structure: stockee !== undefined && stockee !== null ? fusionnerStructure(stockee) : structureEnMemoire,
      comptes: await lireComptes(),
      invitations: Array.isArray(invitations) ? invitations : invitationsEnMemoire,
    };
    const deja = complet ? null : this.publie;
    if (!deja || !memesTables(deja.tables, tables)) parties.tablesJson = tables;
    if (!deja || deja.tombstones !== tombstones) parties.tombstonesJson = tombstones;
    return {
      json: assemblerSnapshot(parties),
      comptages,
      retenir: () => {
        this.publie = { tables, tombstones };
      },
    };
  }
}
