// The working shell (header, menus, dashboard, conflict window) is not needed by the set-up, PIN or join faces: it
// loads as a chunk of its own, fetched as soon as one of those faces is up, so the face comes sooner and the
// shell is ready by the time a PIN is typed. One promise for the page: every caller shares the same load.
import { avecReprises } from '../ecrans/reprise';

let enCours: Promise<typeof import('./travail')> | null = null;

export function chargerShell(): Promise<typeof import('./travail')> {
  enCours ??= avecReprises(() => import('./travail')).catch((e: unknown) => {
    enCours = null; // a later call tries again
    throw e;
  });
  return enCours;
}

/** For a face's effect: starts the load once the face is on screen, without holding its first frame. */
export function prechargerShell(): () => void {
  const minuterie = setTimeout(() => void chargerShell().catch(() => undefined), 0);
  return () => clearTimeout(minuterie);
}
