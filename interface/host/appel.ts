// One call to whichever native host runs the page: the desktop bridge first, then the mobile plug-in. Answers
// null when the page runs in a plain browser, so each wrapper picks its own fallback; never throws.
import { pluginMobile, pontBureau, texteErreur, type TypeHote } from './detection';

export type ReponseHote =
  { hote: Exclude<TypeHote, 'aucun'>; ok: true; valeur: unknown } | { hote: Exclude<TypeHote, 'aucun'>; ok: false; erreur: string };

export async function appelerBureau(commande: string, args: Record<string, unknown>): Promise<ReponseHote | null> {
  const pont = pontBureau();
  if (!pont) return null;
  try {
    return { hote: 'bureau', ok: true, valeur: await pont.invoke(commande, args) };
  } catch (e) {
    return { hote: 'bureau', ok: false, erreur: texteErreur(e) };
  }
}

export async function appelerMobile(operation: string, args: Record<string, unknown>): Promise<ReponseHote | null> {
  const plugin = pluginMobile();
  if (!plugin) return null;
  try {
    const fonction = plugin[operation];
    if (typeof fonction !== 'function') throw new Error(`Opération ${operation} absente du module natif.`);
    return { hote: 'mobile', ok: true, valeur: await fonction.call(plugin, args) };
  } catch (e) {
    return { hote: 'mobile', ok: false, erreur: texteErreur(e) };
  }
}

/** The desktop command when the desktop host is present, else the mobile operation, else null. */
export async function appelerHote(
  commande: string,
  args: Record<string, unknown>,
  operationMobile: string,
  argsMobile: Record<string, unknown> = args,
): Promise<ReponseHote | null> {
  return (await appelerBureau(commande, args)) ?? (await appelerMobile(operationMobile, argsMobile));
}

/** A field of a mobile answer object, when it has the expected type. */
export function champ<T>(valeur: unknown, nom: string, estDuType: (v: unknown) => v is T): T | undefined {
  if (!valeur || typeof valeur !== 'object') return undefined;
  const v = (valeur as Record<string, unknown>)[nom];
  return estDuType(v) ? v : undefined;
}

export const estTexte = (v: unknown): v is string => typeof v === 'string';

/** The browser window when there is one (tests install a small fake under the same global). */
export function fenetreNavigateur(): (Window & typeof globalThis) | undefined {
  return typeof window === 'undefined' ? undefined : window;
}
