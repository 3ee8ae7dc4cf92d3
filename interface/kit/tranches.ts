// Long pure computations run in slices so that the page keeps painting and answering keys between them: the
// computation is written as a generator that yields at points where it may stop, and this runs it for a few
// milliseconds at a time. A message on a channel is the next turn of the event loop without the clamping that
// nested timers get, so the slices follow each other as soon as the page has had its turn.

/** Runs the steps to their end synchronously (tests, documents, anything that needs the figure at once). */
export function jusquauBout<T>(etapes: Iterator<unknown, T>): T {
  for (;;) {
    const r = etapes.next();
    if (r.done) return r.value;
  }
}

export interface CalculEnTranches<T> {
  resultat: Promise<T>;
  /** The page moved on: no further slice runs and the promise never settles. */
  annuler(): void;
}

export function parTranches<T>(etapes: Iterator<unknown, T>, budgetMs = 8): CalculEnTranches<T> {
  let annule = false;
  const canal = new MessageChannel();
  const resultat = new Promise<T>((ok, echec) => {
    canal.port1.onmessage = () => {
      if (annule) return;
      const fin = performance.now() + budgetMs;
      try {
        for (;;) {
          const r = etapes.next();
          if (r.done) {
            canal.port1.close();
            return ok(r.value);
          }
          if (performance.now() >= fin) break;
        }
      } catch (e) {
        canal.port1.close();
        return echec(e);
      }
      canal.port2.postMessage(null);
    };
    canal.port2.postMessage(null);
  });
  return {
    resultat,
    annuler: () => {
      annule = true;
      canal.port1.close();
    },
  };
}
