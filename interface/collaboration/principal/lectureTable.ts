// One module table as the JSON text of its records outside training mode, and their number. Stringified a slice at a time between
// yields to the event loop, so a table of thousands of records never holds the page for long.
import { lireTable } from '../../data/store/base';

const TRANCHE = 500;

const ceder = () => new Promise<void>((ok) => setTimeout(ok, 0));

export interface TableLue {
  json: string;
  /** Records outside training mode: the dashboard's count for this table. */
  nombre: number;
}

export async function lireTableJson(table: string): Promise<TableLue> {
  const fiches = (await lireTable<Record<string, unknown>>(table)).filter((f) => f.est_formation !== true);
  const morceaux: string[] = [];
  for (let i = 0; i < fiches.length; i += TRANCHE) {
    if (i > 0) await ceder();
    const json = JSON.stringify(fiches.slice(i, i + TRANCHE));
    morceaux.push(json.slice(1, -1));
  }
  return { json: `[${morceaux.join(',')}]`, nombre: fiches.length };
}
