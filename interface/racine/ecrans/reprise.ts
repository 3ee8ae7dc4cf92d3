// Code that loads on first visit comes over the staff's Wi-Fi: one lost connection must not leave a blank page.

const ATTENTES_MS = [1_000, 2_000, 4_000];

/** `charger` again after each failure, waiting a little longer each time; the last failure is the one thrown. */
export async function avecReprises<T>(charger: () => Promise<T>, attentes: readonly number[] = ATTENTES_MS): Promise<T> {
  for (const attente of attentes) {
    try {
      return await charger();
    } catch {
      await new Promise((ok) => setTimeout(ok, attente));
    }
  }
  return charger();
}
