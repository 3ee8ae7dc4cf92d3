// The record generator of the bench pages (fiches.ts), for node: it reads the modules' TypeScript definitions, so
// it is bundled once by Vite into a temporary ES module and imported from there.
import { mkdtemp, rm } from 'node:fs/promises';
import { join } from 'node:path';
import { tmpdir } from 'node:os';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { build } from 'vite';

/** @returns {Promise<{ entreprise: (n: number, maintenant?: number) => Record<string, (Record<string, unknown> & { id: string })[]> }>} */
export async function chargerFiches() {
  const sortie = await mkdtemp(join(tmpdir(), 'korval-banc-fiches-'));
  await build({
    configFile: false,
    logLevel: 'warn',
    build: {
      ssr: fileURLToPath(new URL('./fiches.ts', import.meta.url)),
      outDir: sortie,
      emptyOutDir: true,
      rollupOptions: { output: { entryFileNames: 'fiches.mjs' } },
    },
  });
  try {
    return await import(pathToFileURL(join(sortie, 'fiches.mjs')).href);
  } finally {
    await rm(sortie, { recursive: true, force: true });
  }
}
