// The one table of screens that the accessibility scan and the screenshots walk through. A new screen is one more
// row: its name, the state of the device it needs, and how a user reaches it from there.
import type { Browser, BrowserContext, Page } from '@playwright/test';
import { expect } from './hote';
import { installerProprietaire } from './parcours';

/**
 * `neuf`: a device with no account (the set-up face); `connecte`: the owner signed in with the sample records,
 * starting from the dashboard; `verrouille`: the same device after the padlock.
 */
export type EtatAppareil = 'neuf' | 'connecte' | 'verrouille';

export interface Ecran {
  nom: string;
  etat: EtatAppareil;
  atteindre(page: Page): Promise<void>;
}

export const PIN = '123456';

/** True when the header offers the "Modules" drawer (phones and tablets); desktops have the sidebar instead. */
async function avecTiroir(page: Page): Promise<boolean> {
  return page.getByRole('button', { name: 'Modules', exact: true }).isVisible();
}

/** A screen of the administration menu: through the drawer where there is one, else by the desktop control. */
async function parMenu(page: Page, entreeTiroir: string, large: (p: Page) => Promise<void>): Promise<void> {
  if (await avecTiroir(page)) {
    await page.getByRole('button', { name: 'Modules', exact: true }).click();
    await page.getByTestId('drawer-modules').getByRole('button', { name: entreeTiroir, exact: true }).click();
  } else await large(page);
}

/** Back to the dashboard as a user would: the drawer's "Tableau de bord", or the sidebar's "Accueil". */
export async function allerAccueil(page: Page): Promise<void> {
  if (await page.getByTestId('accueil').isVisible()) return;
  // An open calendar or dialog would hold the first press.
  await page.keyboard.press('Escape');
  await parMenu(page, 'Tableau de bord', (q) => q.locator('.korval-barre-laterale').getByRole('button', { name: 'Accueil', exact: true }).click());
  await expect(page.getByTestId('accueil')).toBeVisible();
}

async function ouvrirModule(page: Page, id: string): Promise<void> {
  await page.getByTestId(`acces-${id}`).click();
  await expect(page.getByTestId(`liste-${id}`)).toBeVisible();
}

async function ouvrirFormulaireEvenement(page: Page): Promise<void> {
  await ouvrirModule(page, 'module1');
  await page.getByTestId('ajouter-module1').click();
  await expect(page.getByTestId('champ-numero_evenement')).toBeVisible();
}

const module = (id: string): Ecran => ({ nom: `liste-${id}`, etat: 'connecte', atteindre: (p) => ouvrirModule(p, id) });

export const ECRANS: Ecran[] = [
  {
    nom: 'installation',
    etat: 'neuf',
    atteindre: async (p) => expect(p.getByTestId('ecran-installation')).toBeVisible(),
  },
  {
    nom: 'accueil',
    etat: 'connecte',
    atteindre: async (p) => expect(p.getByTestId('accueil')).toBeVisible(),
  },
  module('module1'),
  module('module2'),
  module('module3'),
  module('module4'),
  module('module5'),
  {
    nom: 'fiche',
    etat: 'connecte',
    atteindre: async (p) => {
      await ouvrirModule(p, 'module1');
      const ouvrir = p.getByTestId('liste-module1').getByRole('button', { name: 'Ouvrir', exact: true }).first();
      // Wider screens open the sheet from the row's "Ouvrir" button; phones from a cell of the row.
      if (await ouvrir.isVisible()) await ouvrir.click();
      else await p.getByTestId('liste-module1').locator('tbody tr[data-id] td').nth(1).click();
      await expect(p.getByTestId('fiche-module1')).toBeVisible();
    },
  },
  { nom: 'formulaire', etat: 'connecte', atteindre: ouvrirFormulaireEvenement },
  {
    nom: 'calendrier',
    etat: 'connecte',
    atteindre: async (p) => {
      await ouvrirFormulaireEvenement(p);
      await p.getByRole('button', { name: /^Ouvrir le calendrier pour / }).first().click();
      await expect(p.getByRole('dialog', { name: /^Calendrier / })).toBeVisible();
    },
  },
  {
    nom: 'parametres',
    etat: 'connecte',
    atteindre: async (p) => {
      await parMenu(p, 'Paramètres', (q) => q.getByTestId('bouton-parametres').click());
      await expect(p.getByTestId('ecran-parametres')).toBeVisible();
    },
  },
  {
    nom: 'journal',
    etat: 'connecte',
    atteindre: async (p) => {
      await parMenu(p, 'Journal SHA-256', (q) => q.locator('.korval-barre-laterale').getByRole('button', { name: 'Audit', exact: true }).click());
      await expect(p.getByTestId('ecran-journal')).toBeVisible();
    },
  },
  {
    nom: 'equipe',
    etat: 'connecte',
    atteindre: async (p) => {
      await parMenu(p, 'Équipe & Wi-Fi', (q) => q.locator('.korval-barre-laterale').getByRole('button', { name: 'Équipe', exact: true }).click());
      await expect(p.getByTestId('ecran-equipe')).toBeVisible();
    },
  },
  {
    nom: 'formation',
    etat: 'connecte',
    atteindre: async (p) => {
      await parMenu(p, 'Formation', (q) => q.locator('.korval-barre-laterale').getByRole('button', { name: 'Formation', exact: true }).click());
      await expect(p.getByTestId('ecran-formation')).toBeVisible();
    },
  },
  {
    nom: 'aide',
    etat: 'connecte',
    atteindre: async (p) => {
      await p.getByRole('button', { name: 'Guide interactif', exact: true }).click();
      await expect(p.getByTestId('ecran-aide')).toBeVisible();
    },
  },
  {
    nom: 'apropos',
    etat: 'connecte',
    atteindre: async (p) => {
      await parMenu(p, 'À propos', (q) => q.locator('.korval-barre-laterale').getByRole('button', { name: 'À propos', exact: true }).click());
      await expect(p.getByTestId('ecran-apropos')).toBeVisible();
    },
  },
  {
    nom: 'dossier',
    etat: 'connecte',
    atteindre: async (p) => {
      await p.getByTestId('ouvrir-dossier-accueil').click();
      await expect(p.getByTestId('ecran-dossier')).toBeVisible();
    },
  },
  {
    nom: 'planning',
    etat: 'connecte',
    atteindre: async (p) => {
      await p.getByTestId('ouvrir-planning-accueil').click();
      await expect(p.getByTestId('ecran-planning')).toBeVisible();
    },
  },
  {
    nom: 'pin',
    etat: 'verrouille',
    atteindre: async (p) => expect(p.getByTestId('ecran-connexion')).toBeVisible(),
  },
];

export type Theme = 'clair' | 'sombre';

/** A fresh device (its own browser context) in the given theme and window size. */
export async function nouvelAppareil(
  browser: Browser,
  taille: { width: number; height: number },
  theme: Theme,
): Promise<{ contexte: BrowserContext; page: Page }> {
  const contexte = await browser.newContext({ viewport: taille, locale: 'fr-FR' });
  // The device's remembered theme applies before anyone signs in and is the account's default afterwards.
  await contexte.addInitScript((t) => localStorage.setItem('korval-theme', t), theme);
  return { contexte, page: await contexte.newPage() };
}

/**
 * Walks every screen of the table on one device, in the order its state allows: the set-up first, then the signed-in
 * screens (each from the dashboard), then the PIN screen. `surEcran` runs once the screen is up.
 */
export async function parcourirEcrans(
  page: Page,
  url: string,
  surEcran: (ecran: Ecran) => Promise<void>,
  ecrans: readonly Ecran[] = ECRANS,
): Promise<void> {
  await page.goto(url);
  for (const e of ecrans.filter((x) => x.etat === 'neuf')) {
    await e.atteindre(page);
    await surEcran(e);
  }
  await installerProprietaire(page, url, { pin: PIN, structure: 'Saveurs du Fleuve' });
  await page.getByTestId('charger-exemples-accueil').click();
  await expect(page.getByTestId('total-enregistrements')).toHaveText('15');
  for (const e of ecrans.filter((x) => x.etat === 'connecte')) {
    await allerAccueil(page);
    await e.atteindre(page);
    await surEcran(e);
  }
  await page.getByTestId('bouton-verrouiller').click();
  for (const e of ecrans.filter((x) => x.etat === 'verrouille')) {
    await e.atteindre(page);
    await surEcran(e);
  }
}
