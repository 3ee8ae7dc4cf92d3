// The one place that tells which host runs this page. The desktop host injects its bridge under a public and an
// internal global; a mobile container exposes the KorvalNative plug-in; a collaborator's browser has neither.

export interface PontHote {
  invoke(commande: string, args?: Record<string, unknown>): Promise<unknown>;
}

/** Operations of the mobile plug-in; each resolves to an object (JSON answers arrive in `json`). */
export type PluginMobile = Record<string, ((args?: Record<string, unknown>) => Promise<Record<string, unknown>>) | undefined>;

export type TypeHote = 'bureau' | 'mobile' | 'aucun';

interface FenetreHote {
  korvalHote?: Partial<PontHote>;
  __korvalHote?: Partial<PontHote>;
  Capacitor?: {
    isNativePlatform?: () => boolean;
    Plugins?: Record<string, unknown>;
  };
}

function fenetre(): FenetreHote | undefined {
  return typeof window === 'undefined' ? undefined : (window as unknown as FenetreHote);
}

export function pontBureau(): PontHote | null {
  const w = fenetre();
  if (!w) return null;
  for (const candidat of [w.korvalHote, w.__korvalHote]) {
    if (candidat && typeof candidat.invoke === 'function') return candidat as PontHote;
  }
  return null;
}

export function pluginMobile(): PluginMobile | null {
  const cap = fenetre()?.Capacitor;
  try {
    if (!cap || typeof cap.isNativePlatform !== 'function' || !cap.isNativePlatform()) return null;
  } catch {
    return null;
  }
  const plugin = cap.Plugins?.KorvalNative;
  return plugin && typeof plugin === 'object' ? (plugin as PluginMobile) : null;
}

export function typeHote(): TypeHote {
  if (pontBureau()) return 'bureau';
  if (pluginMobile()) return 'mobile';
  return 'aucun';
}

export function dansHoteNatif(): boolean {
  return typeHote() !== 'aucun';
}

/** Error texts cross the bridge as plain strings; anything else is turned into one readable French-friendly text. */
export function texteErreur(e: unknown): string {
  if (typeof e === 'string') return e;
  if (e instanceof Error) return e.message;
  if (e && typeof e === 'object' && 'message' in e && typeof (e as { message: unknown }).message === 'string') {
    return (e as { message: string }).message;
  }
  try {
    return JSON.stringify(e);
  } catch {
    return String(e);
  }
}
