// What runs just before an operation replaces many records at once (an import of many rows): the safety copy of
// automatic backups, registered by the root when they run. The store's callers reach it here without depending on
// the backup feature; nothing is registered where there are no automatic backups.

/** `ok: false`: the copy could not be made and the replacement must not run; `message` says why, for the screen. */
export type IssueCopie = { ok: boolean; message: string };

let copie: (() => Promise<IssueCopie | null>) | null = null;

export function definirCopieAvantRemplacement(f: (() => Promise<IssueCopie | null>) | null): void {
  copie = f;
}

/** Null when no copy is made (none registered, or automatic backups off). */
export function copieAvantRemplacement(): Promise<IssueCopie | null> {
  return copie ? copie() : Promise.resolve(null);
}
