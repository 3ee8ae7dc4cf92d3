// What the principal hands its collaboration server: profile, accounts, invitations, every module table without
// training records, tombstones, and the invoices and credit notes issued here (staff devices show them read-only).
//
// The module tables are most of its weight (thousands of records, megabytes of JSON) and little of them changes
// between two cycles 2 s apart. So the server is sent everything once (at start, or when it asks for it), then only
// what changed since the publication it last accepted, named by the revision it answered that one with:
// - each table is kept as its records' JSON texts; a committed write that Dexie reports ('storagemutated', fired for
//   every write made through Dexie on this origin, whichever code path made it) marks the records it touched, which
//   alone are read again; a change that cannot be narrowed to a few keys (a table cleared, a bulk import) reads the
//   table again. A generation number per table makes a read that overlapped a write throw its result away instead
//   of keeping it;
// - a partial publication carries the records whose text differs from the one last accepted, the ids that left, the
//   tombstones likewise, and the profile, accounts, invitations and issued pieces only when their text changed
//   (pieces are only ever added, a few a day: the whole list goes when one is added). Records the cycle
//   applied from collaborators are sent again whatever the comparison says: the server's copy holds the
//   collaborator's version, this device may have kept another;
// - the server refuses a partial publication that does not start from its own copy (it was restarted meanwhile);
//   the caller then sends everything once.
import Dexie from 'dexie';
import { CLE_INVITATIONS } from '../../access/equipe/invitations';
import { lireComptes, lireMeta, lireParametre, NOM_BASE } from '../../data/store/base';
import { lireChangements, type Changements } from '../../data/store/changements';
import { lirePiecesStockees, PREFIXE_CLE_PIECE } from '../../data/store/piecesFacturation';
import { lireTombstones } from '../../data/store/tombstones';
import { MODULES } from '../../data/modules/index';
import { IDENTITE_APPLICATION } from '../../host/marque';
import { fusionnerStructure, type Structure } from '../../data/profil/structure';
import { ecartFiches, estVide, type Ecart } from './ecart';
import { jsonTable, lireTableFiches, relireFiches, type FichesJson } from './lectureTable';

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

/** One publication's parts, each already a JSON text. */
export interface EtatPublie {
  structure: string;
  comptes: string;
  invitations: string;
  /** The issued invoices and credit notes. */
  pieces: string;
  /** Each module table, in module order. */
  tables: readonly (readonly [string, FichesJson])[];
  /** Tombstones under `cleTombstone`. */
  tombstones: FichesJson;
}

const entete = () =>
  `{"app_nom":${JSON.stringify(IDENTITE_APPLICATION.nom)}` +
  `,"app_version":${JSON.stringify(IDENTITE_APPLICATION.version)}` +
  `,"identifiant_paquet":${JSON.stringify(IDENTITE_APPLICATION.identifiantPaquet)}`;

/** Everything: what the server starts from, and what it rebuilds its copy from when asked. */
export function assemblerComplet(e: EtatPublie): string {
  const tables = e.tables.map(([nom, fiches]) => `${JSON.stringify(nom)}:${jsonTable(fiches)}`).join(',');
  return (
    `${entete()},"structure":${e.structure},"comptes":${e.comptes},"invitations":${e.invitations}` +
    `,"tables":{${tables}},"tombstones":${jsonTable(e.tombstones)},"pieces_facturation":${e.pieces}}`
  );
}

export const cleTombstone = (table: string, id: string): string => `${table}\u0000${id}`;

const jsonEcart = (e: Ecart) => `{"fiches":[${e.fiches.join(',')}],"retirees":${JSON.stringify(e.retirees)}}`;

/**
 * What changed from `publie` (accepted under revision `base`) to `actuel`. `forcees`: keys (`cleTombstone` form) of
 * records to send whatever the comparison says.
 */
export function assemblerPartiel(base: number, publie: EtatPublie, actuel: EtatPublie, forcees: ReadonlySet<string> = new Set()): string {
  let json = `${entete()},"base":${base}`;
  if (actuel.structure !== publie.structure) json += `,"structure":${actuel.structure}`;
  if (actuel.comptes !== publie.comptes) json += `,"comptes":${actuel.comptes}`;
  if (actuel.invitations !== publie.invitations) json += `,"invitations":${actuel.invitations}`;
  if (actuel.pieces !== publie.pieces) json += `,"pieces_facturation":${actuel.pieces}`;
  const avant = new Map(publie.tables);
  const changements: string[] = [];
  for (const [nom, fiches] of actuel.tables) {
    const prefixe = cleTombstone(nom, '');
    const aForcer = [...forcees].filter((c) => c.startsWith(prefixe)).map((c) => c.slice(prefixe.length));
    const ecart = ecartFiches(avant.get(nom) ?? new Map(), fiches, aForcer);
    if (!estVide(ecart)) changements.push(`${JSON.stringify(nom)}:${jsonEcart(ecart)}`);
  }
  if (changements.length > 0) json += `,"changements":{${changements.join(',')}}`;
  const tombstones = ecartFiches(publie.tombstones, actuel.tombstones);
  if (!estVide(tombstones)) {
    const retirees = tombstones.retirees.map((cle) => {
      const [table, id] = cle.split('\u0000');
      return { table, id };
    });
    json += `,"tombstones_changees":{"ajoutees":[${tombstones.fiches.join(',')}],"retirees":${JSON.stringify(retirees)}}`;
  }
  return `${json}}`;
}

export interface SnapshotPret {
  json: string;
  /** False: only what changed since the last accepted publication. */
  complet: boolean;
  /** Records outside training mode per module id, as read for this snapshot (the dashboard's counts). */
  comptages: Record<string, number>;
  /** To call once the server accepted it, with the revision it answered: the next publication starts from there. */
  retenir(revision: number): void;
}

/** Whether a write may have touched an issued piece (they are `parametres` rows under their prefix). */
function piecesTouchees(changements: Changements): boolean {
  if (changements === 'tout') return true;
  const cles = changements.get('parametres');
  return cles === 'tout' || (cles !== undefined && cles.some((c) => c.startsWith(PREFIXE_CLE_PIECE)));
}

interface EntreeCache {
  generation: number;
  fiches: FichesJson | null;
  /** Ids written since `fiches` was read. */
  touchees: Set<string>;
}

/** Builds publications, module tables through their kept records. One per page. */
export class SourceSnapshot {
  private readonly cache = new Map<string, EntreeCache>();
  private abonne = false;
  private publie: { revision: number; etat: EtatPublie } | null = null;
  /** `cleTombstone` keys of records the server's copy may hold in another version than ours. */
  private readonly aRepublier = new Set<string>();
  /** The pieces' JSON text, read again only after a write that may have added one (null: to read). */
  private pieces: string | null = null;
  private ecrituresPieces = 0;

  constructor(
    private readonly lireTable: (table: string) => Promise<FichesJson> = lireTableFiches,
    private readonly lirePieces: () => Promise<unknown[]> = lirePiecesStockees,
  ) {}

  private suivreChangements(): void {
    if (this.abonne) return;
    this.abonne = true;
    Dexie.on('storagemutated', (parties: unknown) => {
      const changements = lireChangements(parties, NOM_BASE);
      if (piecesTouchees(changements)) {
        this.ecrituresPieces++;
        this.pieces = null;
      }
      for (const [table, e] of this.cache) {
        const ids = changements === 'tout' ? 'tout' : changements.get(table);
        if (ids === undefined) continue;
        e.generation++;
        if (ids === 'tout') e.fiches = null;
        else for (const id of ids) e.touchees.add(id);
      }
    });
  }

  /** The next publication carries everything (the server was started, stopped, or refused the last one). */
  oublierPublication(): void {
    this.publie = null;
  }

  /** A collaborator's change to this record was applied here: the server is sent our version next time. */
  republier(table: string, id: string): void {
    this.aRepublier.add(cleTombstone(table, id));
  }

  private async table(table: string): Promise<FichesJson> {
    let e = this.cache.get(table);
    if (!e) {
      e = { generation: 0, fiches: null, touchees: new Set() };
      this.cache.set(table, e);
    }
    if (e.fiches !== null && e.touchees.size === 0) return e.fiches;
    const generation = e.generation;
    const touchees = [...e.touchees];
    const fiches = e.fiches === null ? await this.lireTable(table) : await relireFiches(table, e.fiches, touchees);
    // Only a read that no write overlapped may be kept.
    if (e.generation === generation) {
      e.fiches = fiches;
      e.touchees.clear();
    }
    return fiches;
  }

  private async textePieces(): Promise<string> {
    if (this.pieces !== null) return this.pieces;
    const ecritures = this.ecrituresPieces;
    const texte = JSON.stringify(await this.lirePieces());
    // Only a read that no write overlapped may be kept.
    if (this.ecrituresPieces === ecritures) this.pieces = texte;
    return texte;
  }

  /**
   * The stored profile and invitations win; the in-memory ones stand in when nothing usable is stored. `complet`
   * false: only what changed since the last retained publication, when there is one.
   */
  async construire(structureEnMemoire: Structure, invitationsEnMemoire: readonly unknown[], complet = true): Promise<SnapshotPret> {
    this.suivreChangements();
    const stockee = await lireParametre('structure');
    const invitations = await lireMeta(CLE_INVITATIONS);
    const tables: [string, FichesJson][] = [];
    const comptages: Record<string, number> = {};
    for (const m of MODULES) {
      const fiches = await this.table(m.table);
      tables.push([m.table, fiches]);
      comptages[m.id] = fiches.size;
    }
    const tombstones = new Map<string, string>();
    for (const t of await lireTombstones()) tombstones.set(cleTombstone(t.table, t.id), JSON.stringify(t));
    const actuel: EtatPublie = {
      structure: JSON.stringify(stockee !== undefined && stockee !== null ? fusionnerStructure(stockee) : structureEnMemoire),
      comptes: JSON.stringify(await lireComptes()),
      invitations: JSON.stringify(invitationsPourSnapshot(Array.isArray(invitations) ? invitations : invitationsEnMemoire)),
      pieces: await this.textePieces(),
      tables,
      tombstones,
    };
    const depuis = complet ? null : this.publie;
    const forcees = new Set(this.aRepublier);
    return {
      json: depuis ? assemblerPartiel(depuis.revision, depuis.etat, actuel, forcees) : assemblerComplet(actuel),
      complet: !depuis,
      comptages,
      retenir: (revision) => {
        this.publie = { revision, etat: actuel };
        for (const c of forcees) this.aRepublier.delete(c);
      },
    };
  }
}
