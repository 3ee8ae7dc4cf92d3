// Screenshots of every screen at phone, laptop and desktop sizes in both themes, so a person can look at the whole
// interface at once. They land in e2e/resultats/captures/ (ignored by git), named size-theme-screen.png.
import { mkdirSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { test as base } from '@playwright/test';
import { arreterHote, demarrerHote, type HoteHeadless } from './support/hote.mjs';
import { nouvelAppareil, parcourirEcrans, type Theme } from './ecrans';

const DOSSIER = fileURLToPath(new URL('./resultats/captures/', import.meta.url));

const TAILLES = {
  telephone: { width: 390, height: 844 },
  portable: { width: 1366, height: 768 },
  bureau: { width: 1920, height: 1080 },
} as const;
const THEMES: Theme[] = ['clair', 'sombre'];

// One host serves every device of a worker: each device is its own browser context, hence its own storage.
// eslint-disable-next-line @typescript-eslint/no-empty-object-type -- Playwright's form for worker-only fixtures
const test = base.extend<{}, { hote: HoteHeadless }>({
  hote: [
    async ({}, use) => {
      const hote = await demarrerHote();
      await use(hote);
      await arreterHote(hote);
    },
    { scope: 'worker' },
  ],
});

test.describe.configure({ mode: 'parallel' });

for (const [taille, viewport] of Object.entries(TAILLES))
  for (const theme of THEMES)
    test(`captures ${taille} ${theme}`, async ({ browser, hote }) => {
      mkdirSync(DOSSIER, { recursive: true });
      const { contexte, page } = await nouvelAppareil(browser, viewport, theme);
      await parcourirEcrans(page, hote.url, async (ecran) => {
        await page.screenshot({ path: `${DOSSIER}${taille}-${theme}-${ecran.nom}.png`, animations: 'disabled', fullPage: true });
      });
      await contexte.close();
    });
