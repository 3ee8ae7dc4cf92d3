// Chromium writes localStorage to disk seconds after the page changed it: a phone whose browser is killed in that
// window (Android does so to a tab in the background) forgets a change the page had just said was kept for later.
// IndexedDB answers a write once it is in the browser's files. The offline queues therefore live in both:
// localStorage for the synchronous reads the client makes all along, IndexedDB as the copy that counts, written
// before the page says a change is kept and put back into localStorage when the page starts.

const NOM_BASE = 'korval-files-attente';
const MAGASIN = 'cles';
/** What the copy holds for a queue that was emptied, so that a removal lost by localStorage is not undone. */
const RETIREE = '';

export interface MiroirDurable {
  /** Resolves once the value (null: removed) is written, or could not be (the page then keeps what it has). */
  ecrire(cle: string, valeur: string | null): Promise<void>;
  /** Puts the durable copy of the keys `estCle` accepts back into `local`; keys it does not know yet (written before
   *  it existed, or by a write it refused) are copied into it instead. */
  restaurer(local: Storage, estCle: (cle: string) => boolean): Promise<void>;
}

function requete<T>(q: IDBRequest<T>): Promise<T> {
  return new Promise((ok, ko) => {
    q.onsuccess = () => ok(q.result);
    q.onerror = () => ko(q.error);
  });
}

function fin(tx: IDBTransaction): Promise<void> {
  return new Promise((ok, ko) => {
    tx.oncomplete = () => ok();
    tx.onerror = tx.onabort = () => ko(tx.error);
  });
}

export function miroirIndexedDB(fabrique: () => IDBFactory = () => indexedDB): MiroirDurable {
  let ouverte: Promise<IDBDatabase> | null = null;
  const base = () => {
    ouverte ??= (() => {
      const q = fabrique().open(NOM_BASE, 1);
      q.onupgradeneeded = () => q.result.createObjectStore(MAGASIN);
      return requete(q);
    })();
    // A refused opening is tried again at the next write rather than remembered for the page's life.
    ouverte.catch(() => (ouverte = null));
    return ouverte;
  };
  const ecrireLot = async (valeurs: [string, string | null][]) => {
    const tx = (await base()).transaction(MAGASIN, 'readwrite');
    const magasin = tx.objectStore(MAGASIN);
    for (const [cle, valeur] of valeurs) {
      magasin.put(valeur ?? RETIREE, cle);
    }
    await fin(tx);
  };
  return {
    ecrire: (cle, valeur) => ecrireLot([[cle, valeur]]).catch(() => undefined),
    async restaurer(local, estCle) {
      try {
        const db = await base();
        const tx = db.transaction(MAGASIN, 'readonly');
        const magasin = tx.objectStore(MAGASIN);
        const [cles, valeurs] = await Promise.all([requete(magasin.getAllKeys()), requete(magasin.getAll())]);
        const copie = new Map(cles.map((c, i) => [String(c), String(valeurs[i])]));
        const inconnues: [string, string | null][] = [];
        for (let i = 0; i < local.length; i++) {
          const cle = local.key(i);
          if (cle !== null && estCle(cle) && !copie.has(cle)) inconnues.push([cle, local.getItem(cle)]);
        }
        for (const [cle, valeur] of copie) {
          if (!estCle(cle)) continue;
          if (valeur === RETIREE) local.removeItem(cle);
          else local.setItem(cle, valeur);
        }
        if (inconnues.length > 0) await ecrireLot(inconnues);
      } catch {
        // Without IndexedDB the page works from localStorage alone, as it did before.
      }
    },
  };
}
