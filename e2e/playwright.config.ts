import { defineConfig } from '@playwright/test';
import { ARGUMENTS_CHROMIUM, CHROMIUM } from './chromium';

// No browser is ever downloaded: Debian's Chromium with the flags of chromium.ts.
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
    launchOptions: { executablePath: CHROMIUM, args: ARGUMENTS_CHROMIUM },
  },
  projects: [
    { name: 'suites', testIgnore: '**/chaos-*.spec.ts' },
    // The chaos run kills its host and needs the same sharing port back: no other suite may start a server meanwhile.
    { name: 'chaos', testMatch: '**/chaos-*.spec.ts', dependencies: ['suites'] },
  ],
});
