// Helpers shared by the backup, package and team end-to-end tests: the settings and team screens, and the path a
// screen announces for a saved file. Raw reads and edits of the page's IndexedDB are in support/base.mjs.
import type { Page } from '@playwright/test';
import { expect } from './hote';

export async function ouvrirParametres(page: Page): Promise<void> {
  await page.getByTestId('bouton-parametres').click();
  await expect(page.getByTestId('ecran-parametres')).toBeVisible();
}

export async function ouvrirEquipe(page: Page): Promise<void> {
  await page.getByRole('navigation', { name: 'Navigation principale' }).getByRole('button', { name: 'Équipe', exact: true }).click();
  await expect(page.getByTestId('ecran-equipe')).toBeVisible();
}

/**
 * The path named by "… Fichier enregistré dans : {chemin}" in a screen's message line (the settings' by default);
 * `autreQue` waits past a previous announcement of the same kind.
 */
export async function cheminAnnonce(
  page: Page,
  debut: string,
  { ligne = 'message-parametres', autreQue }: { ligne?: string; autreQue?: string } = {},
): Promise<string> {
  const message = page.getByTestId(ligne);
  let chemin = '';
  await expect
    .poll(
      async () => {
        const texte = (await message.textContent()) ?? '';
        const m = texte.includes(debut) ? /Fichier enregistré dans : (.+?)(?:Fermer)?$/.exec(texte) : null;
        chemin = m ? m[1].trim() : '';
        return chemin !== '' && chemin !== autreQue;
      },
      { timeout: 20_000 },
    )
    .toBe(true);
  return chemin;
}
