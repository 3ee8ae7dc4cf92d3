// Every screen passes an axe scan with no serious or critical violation in both themes, and a keyboard alone takes a
// caterer from the PIN screen to a saved event.
import AxeBuilder from '@axe-core/playwright';
import type { Locator, Page } from '@playwright/test';
import { test, expect } from './hote';
import { nouvelAppareil, parcourirEcrans, PIN, type Theme } from './ecrans';
import { installerProprietaire } from './parcours';

const THEMES: Theme[] = ['clair', 'sombre'];

test.describe.configure({ mode: 'parallel' });

for (const theme of THEMES)
  test(`axe: no serious or critical violation on any screen, ${theme} theme`, async ({ browser, hote }) => {
    test.setTimeout(120_000);
    const { contexte, page } = await nouvelAppareil(browser, { width: 1366, height: 768 }, theme);
    const fautes: string[] = [];
    await parcourirEcrans(page, hote.url, async (ecran) => {
      // Legacy mode runs in the page itself; the default opens a helper page per scan, five times slower here.
      const r = await new AxeBuilder({ page }).withTags(['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa']).setLegacyMode(true).analyze();
      for (const v of r.violations)
        if (v.impact === 'serious' || v.impact === 'critical')
          fautes.push(
            `${ecran.nom} · ${v.id} · ${v.nodes
              .map((n) => n.target.join(' '))
              .slice(0, 4)
              .join(' | ')}`,
          );
    });
    await contexte.close();
    expect(fautes).toEqual([]);
  });

/** Presses Tab (Shift+Tab when `arriere`) until `cible` holds the focus; fails after `max` presses. */
async function tabulerJusqua(page: Page, cible: Locator, max = 60, arriere = false): Promise<void> {
  for (let i = 0; i < max; i++) {
    if (await cible.evaluate((el) => el === document.activeElement).catch(() => false)) return;
    await page.keyboard.press(arriere ? 'Shift+Tab' : 'Tab');
  }
  throw new Error(`focus jamais atteint : ${cible}`);
}

const focalise = (l: Locator) => expect.poll(() => l.evaluate((el) => el === document.activeElement));

test('keyboard only: from the PIN screen to a saved event, dialogs trapping and returning the focus', async ({ page, hote }) => {
  test.setTimeout(90_000);
  await page.setViewportSize({ width: 1366, height: 768 });
  await installerProprietaire(page, hote.url, { pin: PIN });
  await page.getByTestId('bouton-verrouiller').click();
  await expect(page.getByTestId('ecran-connexion')).toBeVisible();
  // From here on, any pointer event fails the test.
  await page.evaluate(() => {
    const w = window as unknown as { korvalSouris: string[] };
    w.korvalSouris = [];
    for (const t of ['mousedown', 'mouseup', 'pointerdown', 'pointerup'])
      document.addEventListener(t, (e) => e.isTrusted && w.korvalSouris.push(t), true);
  });

  // The PIN box has the focus; Enter submits.
  await focalise(page.getByTestId('login-pin'));
  await page.keyboard.type(PIN);
  await page.keyboard.press('Enter');
  await expect(page.getByTestId('accueil')).toBeVisible({ timeout: 20_000 });

  // The focus is visible: the focused control draws an outline.
  const module1 = page.getByTestId('acces-module1');
  await tabulerJusqua(page, module1);
  expect(await module1.evaluate((el) => getComputedStyle(el).outlineStyle)).not.toBe('none');
  await page.keyboard.press('Enter');
  await expect(page.getByTestId('module-module1')).toBeVisible();

  await tabulerJusqua(page, page.getByTestId('ajouter-module1'));
  await page.keyboard.press('Enter');
  await expect(page.getByTestId('champ-numero_evenement')).toHaveValue(/^EVE-\d{4}-\d{4}$/);

  // The fields in their order: text is typed, lists are chosen with the arrows.
  const saisies: [string, string][] = [
    ['champ-client_nom', 'Famille Okemba'],
    ['champ-telephone_client', '+242 06 111 22 33'],
    ['champ-lieu_reception', 'Salle Maya-Maya'],
    ['champ-quantite', '150'],
    ['champ-prix_unitaire', '12000'],
    ['champ-montant_verse', '500000'],
  ];
  await tabulerJusqua(page, page.getByTestId('champ-type_evenement'));
  await page.keyboard.press('ArrowDown');
  await expect(page.getByTestId('champ-type_evenement')).toHaveValue("Séminaire d'entreprise");
  for (const [testid, texte] of saisies) {
    await tabulerJusqua(page, page.getByTestId(testid));
    await page.keyboard.type(texte);
    if (testid === 'champ-telephone_client') {
      // The calendar opens from the keyboard, Escape closes it and the focus comes back to its button.
      const bouton = page.getByRole('button', { name: /^Ouvrir le calendrier pour / }).first();
      await tabulerJusqua(page, bouton);
      await page.keyboard.press('Enter');
      const calendrier = page.getByRole('dialog', { name: /^Calendrier / });
      await expect(calendrier).toBeVisible();
      await page.keyboard.press('Tab');
      await page.keyboard.press('Escape');
      await expect(calendrier).toHaveCount(0);
      await focalise(bouton);
      await expect(page.getByTestId('champ-date_evenement')).toHaveValue(/^\d{2}\/\d{2}\/\d{4}$/);
    }
  }
  await expect(page.getByTestId('champ-montant_total')).toHaveValue('1 800 000 FCFA');

  // Leaving with unsaved input: the dialog takes the focus, keeps Tab inside, and Escape gives the form back.
  // The form's one way out is "Retour" at its top: backwards from the last field.
  const annuler = page.getByTestId('btn-retour-vue-module');
  await tabulerJusqua(page, annuler, 60, true);
  await page.keyboard.press('Enter');
  const dialogue = page.getByTestId('modal-protection-saisie');
  await expect(dialogue).toBeVisible();
  await focalise(page.getByTestId('btn-continuer-saisie'));
  for (let i = 0; i < 4; i++) await page.keyboard.press('Tab');
  expect(await dialogue.evaluate((d) => d.contains(document.activeElement))).toBe(true);
  await page.keyboard.press('Escape');
  await expect(dialogue).toHaveCount(0);
  await focalise(annuler);

  await tabulerJusqua(page, page.getByTestId('bouton-enregistrer'));
  await page.keyboard.press('Enter');
  await expect(page.getByTestId('message-info-module')).toContainText('Enregistrement créé avec succès.');
  await expect(page.getByTestId('liste-module1').locator('tbody tr[data-id]')).toHaveCount(1);
  await expect(page.getByTestId('liste-module1')).toContainText('Famille Okemba');

  // Headers sort from the keyboard too.
  const entete = page.getByRole('columnheader', { name: /^Date de l'événement/ });
  await tabulerJusqua(page, entete);
  await page.keyboard.press('Enter');
  await expect(entete).toHaveAttribute('aria-sort', 'ascending');

  // The deletion dialog from the selection bar: focus inside, trapped, and back on its opener after Escape.
  await tabulerJusqua(page, page.getByRole('checkbox', { name: 'Tout sélectionner' }), 10, true);
  await page.keyboard.press('Space');
  const supprimer = page.getByRole('button', { name: 'Supprimer (1)' });
  await tabulerJusqua(page, supprimer, 10, true);
  await page.keyboard.press('Enter');
  const confirmation = page.getByRole('dialog', { name: 'Confirmer la suppression' });
  await expect(confirmation).toBeVisible();
  for (let i = 0; i < 3; i++) await page.keyboard.press('Tab');
  expect(await confirmation.evaluate((d) => d.contains(document.activeElement))).toBe(true);
  await page.keyboard.press('Escape');
  await expect(confirmation).toHaveCount(0);
  await focalise(supprimer);
  await expect(page.getByTestId('liste-module1').locator('tbody tr[data-id]')).toHaveCount(1);

  expect(await page.evaluate(() => (window as unknown as { korvalSouris: string[] }).korvalSouris)).toEqual([]);
});
