import { test as base } from '@playwright/test';
import { arreterHote, demarrerHote, type HoteHeadless } from './support/hote.mjs';

/** `hote` starts one real headless host per test; each test also gets a fresh browser profile. */
export const test = base.extend<{ hote: HoteHeadless }>({
  hote: async ({}, use) => {
    const hote = await demarrerHote();
    await use(hote);
    await arreterHote(hote);
  },
});

export { expect } from '@playwright/test';
