import { defineConfig } from '@playwright/test';
import { optionsLancement } from './support/chromium.mjs';

// No browser is ever downloaded: Debian's Chromium with the flags of support/chromium.mjs.
export default defineConfig({
  testDir: '.',
  testMatch: '**/*.spec.ts',
  outputDir: './.resultats',
  timeout: 60_000,
  expect: { timeout: 10_000 },
  workers: 2,
  retries: 0,
  reporter: [['list']],
  use: {
    browserName: 'chromium',
    locale: 'fr-FR',
    launchOptions: optionsLancement(),
  },
  projects: [
    { name: 'suites', testIgnore: ['**/chaos-*.spec.ts', '**/android-*.spec.ts'] },
    // The chaos runs kill their host and need the same sharing port back: no other suite may start a server
    // meanwhile, nor another chaos run.
    { name: 'chaos', testMatch: '**/chaos-*.spec.ts', dependencies: ['suites'], workers: 1 },
    // The Android files need the arm64 server that the Android stage builds: that stage alone asks for them.
    ...(process.env.KORVAL_ANDROID ? [{ name: 'android', testMatch: '**/android-*.spec.ts' }] : []),
  ],
});
