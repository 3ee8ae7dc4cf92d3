// Keeps Tab inside an open modal layer: past the last control it comes back to the first, and Shift+Tab before the
// first goes to the last. Anything else is left to the browser, so the order inside stays the page's own.

export const SELECTEUR_FOCUSABLE =
  'a[href], button:not([disabled]), input:not([disabled]):not([type="hidden"]), select:not([disabled]), ' +
  'textarea:not([disabled]), [tabindex]:not([tabindex="-1"])';

/**
 * Where Tab should go instead of the browser's next stop, or null to let the browser move.
 * `ordre` lists the layer's reachable controls in tab order; `actuel` is the focused one (null when focus is
 * outside the layer).
 */
export function detourTabulation<T>(ordre: readonly T[], actuel: T | null, arriere: boolean): T | null {
  if (ordre.length === 0) return null;
  const premier = ordre[0];
  const dernier = ordre[ordre.length - 1];
  const i = actuel === null ? -1 : ordre.indexOf(actuel);
  if (i === -1) return arriere ? dernier : premier;
  if (arriere && i === 0) return dernier;
  if (!arriere && i === ordre.length - 1) return premier;
  return null;
}
