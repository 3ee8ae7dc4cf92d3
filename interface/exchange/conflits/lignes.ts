// What the conflict window shows for one conflict: its title, module line and the side-by-side field table.
import type { DefinitionModule, Valeurs } from '../../data/modele/types';
import { versionDe, type Conflit } from './types';

const ENVELOPPE = new Set(['id', 'op_uuid', 'cree_le', 'modifie_le', 'version_enregistrement', 'est_exemple', 'est_formation']);

export interface LigneConflit {
  cle: string;
  libelle: string;
  local: string;
  distant: string;
  differe: boolean;
}

export function titreConflits(n: number): string {
  return `Conflit de synchronisation (${n} restant${n > 1 ? 's' : ''})`;
}

export function nomModule(table: string, modules: readonly DefinitionModule[]): string {
  return modules.find((m) => m.table === table)?.nom ?? table;
}

export function texteBadge(c: Pick<Conflit, 'source'>): string {
  return c.source === 'wifi' ? 'Conflit Wi-Fi (HTTP 409)' : 'Conflit paquet local (.json)';
}

export function ligneModule(c: Conflit, modules: readonly DefinitionModule[]): string {
  return `Module : ${nomModule(c.table, modules)} · Fiche ${String(c.id).slice(0, 12)} · `;
}

export function entetesColonnes(c: Conflit): [string, string, string] {
  return ['Champ', `Ma version locale (v${versionDe(c.local)})`, `Version distante / Maître (v${versionDe(c.distant)})`];
}

function enTexte(v: unknown): string {
  if (v === undefined || v === null) return '—';
  if (typeof v === 'object') return JSON.stringify(v);
  return String(v);
}

/** The local record's members in their order, then those only the remote one has; envelope members left out. */
export function lignesConflit(c: Conflit, modules: readonly DefinitionModule[]): LigneConflit[] {
  const champs = modules.find((m) => m.table === c.table)?.champs ?? [];
  const cles = [...Object.keys(c.local), ...Object.keys(c.distant).filter((k) => !(k in c.local))];
  return cles
    .filter((cle) => !ENVELOPPE.has(cle))
    .map((cle) => {
      const local = enTexte((c.local as Valeurs)[cle]);
      const distant = enTexte((c.distant as Valeurs)[cle]);
      return { cle, libelle: champs.find((ch) => ch.cle === cle)?.libelle ?? cle, local, distant, differe: local !== distant };
    });
}
