// Reference numbers proposed for the first field of each module: prefix, local year, and the last four digits of
// the millisecond clock. They repeat every ten seconds and nothing checks uniqueness: the user may overwrite them.

export function numeroReference(prefixe: string, maintenant: Date = new Date()): string {
  const quatre = String(maintenant.getTime()).slice(-4).padStart(4, '0');
  return `${prefixe}-${String(maintenant.getFullYear()).padStart(4, '0')}-${quatre}`;
}
