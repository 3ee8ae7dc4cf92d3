/// <reference types="vitest/config" />
import { defineConfig } from 'vite';
import { fileURLToPath } from 'node:url';
import { readFileSync } from 'node:fs';
import { copyIcons } from './tools/icones-plugin';
import { licencesTierces } from './tools/licences-plugin';

const racine = fileURLToPath(new URL('.', import.meta.url));
const { version } = JSON.parse(readFileSync(new URL('../package.json', import.meta.url), 'utf8')) as { version: string };
const licences = licencesTierces(version);

// One config for the build and the unit tests: the interface is built relative to the page ('./') because the
// same files are served by the window's custom scheme, the headless port and the collaboration server.
export default defineConfig({
  root: racine,
  base: './',
  publicDir: 'public',
  plugins: [copyIcons(), licences.page],
  // The PDF worker loads the generator and its fonts as two chunks of their own, shared with the in-page fallback.
  worker: { format: 'es', plugins: () => [licences.travailleur] },
  build: {
    outDir: 'dist',
    emptyOutDir: true,
    assetsDir: 'assets',
    chunkSizeWarningLimit: 2000,
  },
  test: {
    root: racine,
    include: ['**/*.test.ts', '**/*.test.tsx'],
    exclude: ['node_modules/**', 'dist/**'],
    environment: 'node',
    setupFiles: ['./test-setup.ts'],
  },
});
