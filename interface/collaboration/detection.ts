// Decides, once at page load, whether this page was served to a collaborator by the principal's server. The host
// window never asks the network unless the address itself says "join"; a plain browser only asks when the page
// carries the server's marker or a join address, so a developer page never waits on a missing endpoint.
import { CHEMIN_REJOINDRE } from '../host/collaboration';
import { dansHoteNatif } from '../host/detection';

export interface InfoServeur {
  estCollaborateur: boolean;
  codeInvitation: string;
  app_nom?: string;
  app_version?: string;
  structure_nom?: string;
  revision?: number;
}

/** The minimal answer the detection reads from GET /api/wifi/info. */
export interface ReponseInfo {
  ok: boolean;
  typeContenu: string;
  json(): Promise<unknown>;
}

export interface EnvironnementDetection {
  adresse: string;
  marqueur: boolean;
  natif: boolean;
  demanderInfo(): Promise<ReponseInfo>;
}

function lireAdresse(adresse: string): { code: string; cheminRejoindre: boolean } {
  try {
    const url = new URL(adresse, 'http://localhost/');
    return {
      code: (url.searchParams.get('invite') ?? '').trim(),
      cheminRejoindre: url.pathname.includes(CHEMIN_REJOINDRE),
    };
  } catch {
    return { code: '', cheminRejoindre: false };
  }
}

function texte(v: unknown): string | undefined {
  return typeof v === 'string' ? v : undefined;
}

export async function detecterModeCollaborateur(env: EnvironnementDetection = environnementNavigateur()): Promise<InfoServeur> {
  const { code, cheminRejoindre } = lireAdresse(env.adresse);
  const invitation = cheminRejoindre || code !== '';
  const non: InfoServeur = { estCollaborateur: false, codeInvitation: code };
  if (env.natif && !invitation) return non;
  if (!env.marqueur && !invitation) return non;

  let reponse: ReponseInfo;
  try {
    reponse = await env.demanderInfo();
  } catch {
    return { estCollaborateur: invitation, codeInvitation: code };
  }
  if (!reponse.ok) return { estCollaborateur: invitation, codeInvitation: code };
  if (!reponse.typeContenu.toLowerCase().includes('application/json')) return non;
  let corps: unknown;
  try {
    corps = await reponse.json();
  } catch {
    // A body that claims JSON but is not is not the principal's server.
    return non;
  }
  if (!corps || typeof corps !== 'object' || (corps as { mode_principal?: unknown }).mode_principal !== true) return non;
  const c = corps as Record<string, unknown>;
  const info: InfoServeur = { estCollaborateur: true, codeInvitation: code };
  const app_nom = texte(c.app_nom);
  const app_version = texte(c.app_version);
  const structure_nom = texte(c.structure_nom);
  if (app_nom !== undefined) info.app_nom = app_nom;
  if (app_version !== undefined) info.app_version = app_version;
  if (structure_nom !== undefined) info.structure_nom = structure_nom;
  if (typeof c.revision === 'number' && Number.isFinite(c.revision)) info.revision = c.revision;
  return info;
}

export function environnementNavigateur(): EnvironnementDetection {
  const doc = typeof document === 'undefined' ? undefined : document;
  return {
    adresse: typeof location === 'undefined' ? '' : location.href,
    marqueur: !!doc?.querySelector('meta[name="korval-wifi-host"]'),
    natif: dansHoteNatif(),
    async demanderInfo() {
      const r = await fetch('/api/wifi/info', { headers: { Accept: 'application/json' }, cache: 'no-store' });
      return { ok: r.ok, typeContenu: r.headers.get('content-type') ?? '', json: () => r.json() };
    },
  };
}
