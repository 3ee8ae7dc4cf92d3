// The five lists fit the laptops our users have: no sideways scroll, every "Ouvrir" on screen, numbers and amounts
// whole, long free text cut with its full text on hover.
import { fileURLToPath } from 'node:url';
import type { Page } from '@playwright/test';
import { test, expect } from './hote';
import { ouvrirAvecCompte } from './parcours';
import { ecrireTables, enveloppe } from './support/base.mjs';

const CREE_LE = '2026-12-01T08:00:00.000Z';

const CLIENT_40 = 'Société Générale des Travaux du Littoral'; // 40 characters
const LIEU = 'Grand salon du Palais des Congrès de Brazzaville, aile nord, niveau 2';

/** Real records at their longest, beside the samples: long names and places, large amounts. */
const LONGS: Record<string, object> = {
  evenements_devis: {
    ...enveloppe('long-1', CREE_LE),
    numero_evenement: 'EVE-2026-0999',
    type_evenement: 'Cocktail professionnel',
    client_nom: CLIENT_40,
    date_evenement: '31/12/2026',
    lieu_reception: LIEU,
    quantite: 1200,
    prix_unitaire: 45000,
    montant_total: 54_000_000,
    statut: 'Réalisé & Soldé',
  },
  menus_production_cuisine: {
    ...enveloppe('long-2', CREE_LE),
    reference_menu: 'CUI-2026-0999',
    numero_evenement: 'EVE-2026-0999',
    designation: `Buffet prestige pour ${CLIENT_40}`,
    quantite: 1200,
    montant_total: 18_600_000,
    statut: 'En préparation',
  },
  stock_ingredients_materiel: {
    ...enveloppe('long-3', CREE_LE),
    reference_article: 'ART-2026-0999',
    designation: 'Chafing-dish inox à induction grand format avec couvercle',
    categorie_stock: 'Matériel de réception',
    quantite_stock: 12500,
    valeur_stock: 187_500_000,
    statut: 'Stock suffisant',
  },
  service_salle_livraisons: {
    ...enveloppe('long-4', CREE_LE),
    numero_mission: 'MIS-2026-0999',
    numero_evenement: 'EVE-2026-0999',
    type_mission: 'Service en salle complet',
    date_mission: '31/12/2026',
    adresse_livraison: LIEU,
    montant_total: 9_750_000,
    statut: 'Planifiée',
  },
  caisse_encaissements_depenses: {
    ...enveloppe('long-5', CREE_LE),
    reference_mvt: 'CAI-2026-0999',
    date_mvt: '31/12/2026',
    type_mouvement: 'Sortie — Achat matières premières',
    tiers_nom: CLIENT_40,
    montant_mvt: 123_456_789,
    statut: 'Validé',
  },
};

async function preparer(page: Page, url: string): Promise<void> {
  await ouvrirAvecCompte(page, url);
  await page.getByTestId('charger-exemples-accueil').click();
  await expect(page.getByTestId('total-enregistrements')).toHaveText('15');
  await ecrireTables(page, Object.fromEntries(Object.entries(LONGS).map(([table, f]) => [table, [f]])));
  await page.reload();
  await expect(page.getByTestId('total-enregistrements')).toHaveText('20');
}

/** What a user would see wrong with a list, as sentences (an empty list means the list fits). */
async function defauts(page: Page, id: string): Promise<string[]> {
  return page.getByTestId(`liste-${id}`).evaluate((table) => {
    const d: string[] = [];
    const cadre = table.parentElement!;
    if (cadre.scrollWidth > cadre.clientWidth) d.push(`le cadre défile : ${cadre.scrollWidth} > ${cadre.clientWidth}`);
    if (table.scrollWidth > table.clientWidth) d.push(`la table déborde : ${table.scrollWidth} > ${table.clientWidth}`);
    if (document.documentElement.scrollWidth > window.innerWidth) d.push('la page défile de côté');
    for (const b of Array.from(table.querySelectorAll<HTMLElement>('tbody tr[data-id] button'))) {
      if (b.textContent !== 'Ouvrir') continue;
      const r = b.getBoundingClientRect();
      if (r.left < 0 || r.right > window.innerWidth) d.push(`"Ouvrir" hors écran (${Math.round(r.right)})`);
    }
    for (const td of Array.from(table.querySelectorAll<HTMLElement>('td.korval-col-entiere'))) {
      // Whole cells hold a number, a date, an amount or a status: any cut is a fault.
      for (const el of [td, ...Array.from(td.querySelectorAll<HTMLElement>('.korval-badge, .korval-valeur-entiere'))])
        if (el.scrollWidth > el.clientWidth + 1) d.push(`coupé : "${td.textContent}"`);
    }
    for (const td of Array.from(table.querySelectorAll<HTMLElement>('td.korval-col-souple')))
      if (td.scrollWidth > td.clientWidth && td.title !== td.textContent) d.push(`sans texte entier au survol : "${td.textContent}"`);
    return d;
  });
}

const MODULES = ['module1', 'module2', 'module3', 'module4', 'module5'];

for (const { taille, replie } of [
  { taille: { width: 1366, height: 768 }, replie: false },
  { taille: { width: 1280, height: 800 }, replie: false },
  { taille: { width: 1024, height: 768 }, replie: true },
])
  test.describe(`${taille.width}×${taille.height}${replie ? ', menu masqué' : ''}`, () => {
    test.use({ viewport: taille });

    test('the five lists fit without sideways scroll, with long values', async ({ page, hote }) => {
      await preparer(page, hote.url);
      for (const id of MODULES) {
        await page.getByTestId(`nav-${id}`).click();
        if (replie) await page.getByRole('button', { name: 'Masquer menu' }).click();
        await expect(page.getByTestId(`liste-${id}`).locator('tbody tr[data-id]')).toHaveCount(4);
        expect(await defauts(page, id), id).toEqual([]);
        await page.screenshot({
          path: fileURLToPath(new URL(`./resultats/captures/ajustement-${taille.width}-${id}.png`, import.meta.url)),
        });
        if (replie) await page.getByRole('button', { name: 'Afficher menu' }).click();
      }
      // The cut client name reads whole in the sheet.
      await page.getByTestId('nav-module1').click();
      const ligne = page.getByTestId('liste-module1').locator('tr[data-id="long-1"]');
      await expect(ligne.locator('td.korval-col-souple').filter({ hasText: CLIENT_40 })).toHaveAttribute('title', CLIENT_40);
      await ligne.getByRole('button', { name: 'Ouvrir', exact: true }).click();
      await expect(page.getByTestId('fiche-module1')).toContainText(CLIENT_40);
    });
  });
