// The module workspace loads on first visit, so the first paint only waits for the shell and the dashboard. A
// staff phone fetches it ahead while its join screen waits for a person to type: over a weak Wi-Fi, the first
// list after signing in then waits for no download.
export const chargerEspaceModule = () => import('../../workspace/EspaceModule');

export function prechargerEspaceModule(): () => void {
  const minuterie = setTimeout(() => void chargerEspaceModule().catch(() => undefined), 500);
  return () => clearTimeout(minuterie);
}
