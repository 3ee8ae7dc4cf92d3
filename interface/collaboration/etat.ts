// The principal's view of its own collaboration server, and per-module counts computed from snapshot tables.
import type { DefinitionModule } from '../data/modele/types';
import { lirePanneDisque, type PanneDisque } from '../host/collaboration';

export interface EtatCollaboration {
  actif: boolean;
  ip: string;
  port: number;
  url_base: string;
  sessions: unknown[];
  revision: number;
  /** The port the server listened on last time, while it runs on another one because that port was taken. */
  port_precedent?: number;
  /** While the server refuses the phones' changes because this computer's disk does not take them. */
  panne_disque?: PanneDisque;
}

export const COLLABORATION_INITIALE: EtatCollaboration = {
  actif: false,
  ip: '127.0.0.1',
  port: 47820,
  url_base: '',
  sessions: [],
  revision: 0,
};

/** The host answers with JSON text or an object; anything unreadable keeps the previous state. */
export function lireEtatCollaboration(brut: unknown, avant: EtatCollaboration = COLLABORATION_INITIALE): EtatCollaboration {
  let v: unknown = brut;
  if (typeof v === 'string') {
    try {
      v = JSON.parse(v);
    } catch {
      return avant;
    }
  }
  if (!v || typeof v !== 'object' || Array.isArray(v)) return avant;
  const o = v as Record<string, unknown>;
  return {
    actif: typeof o.actif === 'boolean' ? o.actif : avant.actif,
    ip: typeof o.ip === 'string' ? o.ip : avant.ip,
    port: typeof o.port === 'number' && Number.isInteger(o.port) ? o.port : avant.port,
    url_base: typeof o.url_base === 'string' ? o.url_base : avant.url_base,
    sessions: Array.isArray(o.sessions) ? o.sessions : avant.sessions,
    revision: typeof o.revision === 'number' && Number.isFinite(o.revision) ? o.revision : avant.revision,
    ...(typeof o.port_precedent === 'number' && Number.isInteger(o.port_precedent) ? { port_precedent: o.port_precedent } : {}),
    ...(lirePanneDisque(o.panne_disque) ? { panne_disque: lirePanneDisque(o.panne_disque) } : {}),
  };
}

/** Training records never count; a table missing from the snapshot counts zero. */
export function compterTables(
  modules: readonly Pick<DefinitionModule, 'id' | 'table'>[],
  tables: Readonly<Record<string, unknown>>,
): Record<string, number> {
  const comptes: Record<string, number> = {};
  for (const m of modules) {
    const lignes = tables[m.table];
    comptes[m.id] = Array.isArray(lignes)
      ? lignes.filter((l) => !(l && typeof l === 'object' && (l as { est_formation?: unknown }).est_formation)).length
      : 0;
  }
  return comptes;
}

export function total(comptages: Readonly<Record<string, number>>): number {
  return Object.values(comptages).reduce((s, n) => s + (Number.isFinite(n) ? n : 0), 0);
}
