// Kept tables and the lists made from them are never changed once read: a new version of a table is a new array
// (its unchanged records the same objects), and a table left unchanged stays the same array. What is derived from
// a table or a record can then be kept with it, and a screen shown again over the same tables pays nothing for it.

/** `calcul` done once per object given: an array or a record that is never changed afterwards. */
export function parIdentite<K extends object, T>(calcul: (k: K) => T): (k: K) => T {
  const gardes = new WeakMap<K, T>();
  return (k) => {
    if (gardes.has(k)) return gardes.get(k) as T;
    const v = calcul(k);
    gardes.set(k, v);
    return v;
  };
}

/** `lire` done once per text given, for one pass over many records that share a few hundred dates or statuses. */
export function memoriser<T>(lire: (t: string) => T): (t: string) => T {
  const deja = new Map<string, T>();
  return (t) => {
    let v = deja.get(t);
    if (v === undefined && !deja.has(t)) {
      v = lire(t);
      deja.set(t, v);
    }
    return v as T;
  };
}
