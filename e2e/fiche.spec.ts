// The record view, read and edit, with entry as a user makes it: real key presses, clipboard pastes and mouse
// presses on the real host in Chromium.
import type { Page } from '@playwright/test';
import { test, expect } from './hote';
import { ouvrirAvecCompte } from './parcours';
import { enveloppe } from './support/base.mjs';

const TROP_GRAND = 'Nombre trop grand : 9 007 199 254 740 991 au maximum.';

async function nouveauFormulaire(page: Page, moduleId: string): Promise<void> {
  await page.getByTestId(`acces-${moduleId}`).click();
  await page.getByTestId(`ajouter-${moduleId}`).click();
  await expect(page.getByRole('heading', { name: /^Enregistrer — / })).toBeVisible();
}

/** Puts text on the system clipboard; the page then receives it from a real Ctrl+V. */
async function copier(page: Page, texte: string): Promise<void> {
  await page.evaluate((t) => navigator.clipboard.writeText(t), texte);
}

function evenement(id: string, valeurs: Record<string, unknown>): object {
  return {
    ...enveloppe(id, '2026-01-01T00:00:00.000Z'),
    client_nom: 'Famille Okemba',
    date_evenement: '12/12/2026',
    statut: 'Confirmé',
    ...valeurs,
  };
}

test.describe('amounts typed and pasted', () => {
  test.use({ viewport: { width: 1366, height: 900 }, permissions: ['clipboard-read', 'clipboard-write'] });

  test('Tab into a filled amount and typing replaces it, in the form and in quick creation', async ({ page, hote }) => {
    await ouvrirAvecCompte(page, hote.url);
    await nouveauFormulaire(page, 'module1');
    await page.getByTestId('champ-quantite').click();
    await page.keyboard.type('200');
    await page.keyboard.press('Tab');
    await page.keyboard.type('15000');
    await page.keyboard.press('Tab'); // the total is read-only and skipped: on to the deposit
    await expect(page.getByTestId('champ-montant_verse')).toBeFocused();
    await expect(page.getByTestId('champ-prix_unitaire')).toHaveValue('15 000');

    await page.keyboard.press('Shift+Tab');
    await page.keyboard.type('9000');
    await expect(page.getByTestId('champ-prix_unitaire')).toHaveValue('9000');
    await page.keyboard.press('Shift+Tab');
    await page.keyboard.type('150');
    await page.keyboard.press('Tab');
    await expect(page.getByTestId('champ-quantite')).toHaveValue('150');
    await expect(page.getByTestId('champ-prix_unitaire')).toHaveValue('9000');
    await expect(page.getByTestId('champ-montant_total')).toHaveValue('1 350 000 FCFA');

    // A pasted amount with no-break spaces replaces the selected one too.
    await page.keyboard.press('Tab');
    await copier(page, '1\u202f200\u00a0000');
    await page.keyboard.press('Control+V');
    await page.keyboard.press('Tab');
    await expect(page.getByTestId('champ-montant_verse')).toHaveValue('1 200 000');
    await expect(page.getByTestId('champ-reste_a_payer')).toHaveValue('150 000 FCFA');

    // A click puts the caret where the user pressed; nothing of the amount is lost on the way.
    await page.getByTestId('champ-prix_unitaire').click();
    await page.keyboard.press('End');
    await page.keyboard.type('0');
    await expect(page.getByTestId('champ-prix_unitaire')).toHaveValue('90000');

    // Quick creation boxes behave the same.
    await page.getByTestId('btn-retour-vue-module').click();
    await page.getByTestId('btn-abandonner-saisie').click();
    await page.goto(hote.url);
    await nouveauFormulaire(page, 'module2');
    await page.getByRole('button', { name: 'Créer rapidement : Événement / Devis' }).click();
    const dialogue = page.getByRole('dialog', { name: 'Création rapide — Événement / Devis' });
    await dialogue.getByTestId('rapide-champ-quantite').click();
    await page.keyboard.type('1200');
    await page.keyboard.press('Tab');
    await page.keyboard.press('Shift+Tab');
    await page.keyboard.type('80');
    await page.keyboard.press('Tab');
    await expect(dialogue.getByTestId('rapide-champ-quantite')).toHaveValue('80');
  });

  test('amounts beyond exact storage are refused with a message, and exponent notation never shows', async ({ page, hote }) => {
    await ouvrirAvecCompte(page, hote.url, {
      evenements: [evenement('grand', { numero_evenement: 'EVE-GRAND', quantite: 1, prix_unitaire: 1e24 })],
    });
    await page.getByTestId('acces-module1').click();
    await page.getByTestId('liste-module1').getByRole('button', { name: 'Ouvrir' }).click();
    await page.getByTestId('modifier-fiche-module1').click();

    const prix = page.getByTestId('champ-prix_unitaire');
    await prix.click();
    await expect(prix).toHaveValue('999999999999999983222784');
    await page.keyboard.press('End');
    await page.keyboard.type('5');
    await expect(prix).toHaveValue('999999999999999983222784');
    await expect(page.getByText(TROP_GRAND)).toBeVisible();

    await page.keyboard.press('Control+A');
    await page.keyboard.type('9007199254740991');
    await expect(page.getByText(TROP_GRAND)).toHaveCount(0);
    await page.keyboard.type('1');
    await expect(prix).toHaveValue('9007199254740991');
    await expect(page.getByText(TROP_GRAND)).toBeVisible();

    await page.keyboard.press('Control+A');
    await copier(page, '123456789012345678901');
    await page.keyboard.press('Control+V');
    await expect(prix).toHaveValue('9007199254740991');
    await page.keyboard.press('Tab');
    await expect(prix).toHaveValue('9 007 199 254 740 991');
  });

  test('a pasted date is masked whole before the ten-character limit, and its error sits under the hint', async ({ page, hote }) => {
    await ouvrirAvecCompte(page, hote.url);
    await nouveauFormulaire(page, 'module1');
    const date = page.getByTestId('champ-date_evenement');
    for (const colle of [' 20/11/2026 ', '20 / 11 / 2026', '2026-11-20']) {
      await page.getByTestId('champ-telephone_client').click();
      await page.keyboard.press('Tab'); // lands on the date with its text selected
      await expect(date).toBeFocused();
      await copier(page, colle);
      await page.keyboard.press('Control+V');
      await expect(date, colle).toHaveValue('20/11/2026');
    }

    await page.keyboard.press('Control+A');
    await page.keyboard.type('31022026');
    await page.keyboard.press('Tab');
    const erreur = page.getByText("La date 31/02/2026 n'existe pas dans le calendrier.");
    await expect(erreur).toBeVisible();
    const champ = page.locator('.korval-case', { has: date });
    const indice = (await champ.locator('.korval-indice').boundingBox())!;
    expect((await erreur.boundingBox())!.y).toBeGreaterThanOrEqual(indice.y + indice.height - 0.5);
  });
});

test('every form label shows whole, with its required mark, at 1024, 1366 and 1920 px', async ({ page, hote }) => {
  test.setTimeout(120_000);
  await page.setViewportSize({ width: 1024, height: 900 });
  await ouvrirAvecCompte(page, hote.url);
  const coupes: string[] = [];
  for (const moduleId of ['module1', 'module2', 'module3', 'module4', 'module5']) {
    await page.goto(hote.url);
    await nouveauFormulaire(page, moduleId);
    for (const largeur of [1024, 1366, 1920]) {
      await page.setViewportSize({ width: largeur, height: 900 });
      await page.waitForFunction((l) => window.innerWidth === l, largeur);
      const mesures = await page.locator('.korval-case').evaluateAll((cases) =>
        cases.map((c) => {
          const libelle = c.querySelector<HTMLElement>('.korval-libelle')!;
          const boite = c.getBoundingClientRect();
          const zone = libelle.getBoundingClientRect();
          const texte = document.createRange();
          texte.selectNodeContents(libelle);
          const fin = texte.getBoundingClientRect();
          const controle = c.querySelector<HTMLElement>('input, select, textarea')!.getBoundingClientRect();
          return {
            texte: libelle.textContent ?? '',
            coupe: libelle.scrollWidth > libelle.clientWidth + 0.5 || getComputedStyle(libelle).textOverflow === 'ellipsis',
            deborde: fin.right > boite.right + 0.5 || zone.right > boite.right + 0.5,
            haut: Math.round(controle.top),
            rangee: Math.round(c.parentElement!.getBoundingClientRect().top),
          };
        }),
      );
      for (const m of mesures) if (m.coupe || m.deborde) coupes.push(`${moduleId} à ${largeur} px : « ${m.texte} »`);
      // A label that wraps must not push its box below the others of its row.
      const parRangee = new Map<number, Set<number>>();
      for (const m of mesures) parRangee.set(m.rangee, (parRangee.get(m.rangee) ?? new Set()).add(m.haut));
      for (const [rangee, hauts] of parRangee)
        if (hauts.size > 1) coupes.push(`${moduleId} à ${largeur} px : boîtes décalées dans la rangée ${rangee}`);
    }
  }
  expect(coupes).toEqual([]);
  await page.setViewportSize({ width: 1024, height: 900 });
  await page.goto(hote.url);
  await nouveauFormulaire(page, 'module1');
  for (const libelle of ['Nb convives *', 'Tarif par convive (FCFA) *', 'Total devis (FCFA)'])
    await expect(page.locator('.korval-libelle', { hasText: libelle })).toBeVisible();
});

test('a 124-character reference never widens the record sheet', async ({ page, hote }) => {
  await page.setViewportSize({ width: 1280, height: 800 });
  const longue = `EVE-${'0123456789'.repeat(12)}`;
  await ouvrirAvecCompte(page, hote.url, {
    evenements: [evenement('long', { numero_evenement: longue, lieu_reception: 'x'.repeat(300) })],
  });
  await page.getByTestId('acces-module1').click();
  await page.getByTestId('liste-module1').getByRole('button', { name: 'Ouvrir' }).click();
  await expect(page.getByTestId('fiche-module1')).toContainText(longue.slice(0, 40));
  expect(await page.evaluate(() => document.documentElement.scrollWidth)).toBeLessThanOrEqual(1280);
  await page.getByTestId('modifier-fiche-module1').click();
  await expect(page.getByTestId('champ-numero_evenement')).toHaveValue(longue);
  expect(await page.evaluate(() => document.documentElement.scrollWidth)).toBeLessThanOrEqual(1280);
});
