// The table of screens that the accessibility scan and the screenshots walk through. The application's screens come
// from the interface's own table (a new screen there is walked here too, through its menu entry); this file adds
// the device states, the module lists and sub-views, and how a user reaches the screens that are not in a menu.
import type { Browser, BrowserContext, Page } from '@playwright/test';
import { expect } from './hote';
import { installerProprietaire } from './parcours';
import {
  descripteur,
  ECRANS as ECRANS_INTERFACE,
  entreeMenu,
  type CleEcran,
  type PlaceMenu,
} from '../interface/racine/ecrans/descripteurs';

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

/** What a menu of the interface calls a screen, from the interface's own table of screens. */
function libelle(cle: CleEcran, place: PlaceMenu): string {
  const e = entreeMenu(descripteur(cle), place);
  if (!e) throw new Error(`${cle} n'a pas d'entrée dans ${place}`);
  return e.libelle;
}

/** A screen of the menus: through the drawer where there is one, else by its sidebar entry or the given control. */
async function parMenu(page: Page, cle: CleEcran, large?: (p: Page) => Promise<void>): Promise<void> {
  if (await avecTiroir(page)) {
    await page.getByRole('button', { name: 'Modules', exact: true }).click();
    await page
      .getByTestId('drawer-modules')
      .getByRole('button', { name: libelle(cle, 'tiroirModules'), exact: true })
      .click();
  } else if (large) await large(page);
  else
    await page
      .locator('.korval-barre-laterale')
      .getByRole('button', { name: libelle(cle, 'laterale'), exact: true })
      .click();
}

/** Back to the dashboard as a user would: the drawer's entry, or the sidebar's. */
export async function allerAccueil(page: Page): Promise<void> {
  if (await page.getByTestId('accueil').isVisible()) return;
  // An open calendar or dialog would hold the first press.
  await page.keyboard.press('Escape');
  await parMenu(page, 'accueil');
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

/** How a user reaches the screens that are not (only) in the menus, or not by their menu entry here. */
const ACCES_PARTICULIERS: Partial<Record<CleEcran, (p: Page) => Promise<void>>> = {
  parametres: (p) => parMenu(p, 'parametres', (q) => q.getByTestId('bouton-parametres').click()),
  aide: (p) => p.getByRole('button', { name: 'Guide interactif', exact: true }).click(),
  dossier: (p) => p.getByTestId('ouvrir-dossier-accueil').click(),
  planning: (p) => p.getByTestId('ouvrir-planning-accueil').click(),
};

/** Every screen of the interface's table beside the dashboard and the module workspace, reached from the dashboard. */
const ecransDuTableau: Ecran[] = ECRANS_INTERFACE.filter((d) => d.role === 'secondaire').map((d) => ({
  nom: d.cle,
  etat: 'connecte',
  atteindre: async (p) => {
    await (ACCES_PARTICULIERS[d.cle] ?? ((q: Page) => parMenu(q, d.cle)))(p);
    await expect(p.getByTestId(`ecran-${d.cle}`)).toBeVisible();
  },
}));

export const ECRANS: Ecran[] = [
  {
    nom: 'installation',
    etat: 'neuf',
    atteindre: async (p) => expect(p.getByTestId('ecran-installation')).toBeVisible(),
  },
  {
    nom: 'accueil',
    etat: 'connecte',
    // The day's parts load after the counts: the scan waits for them.
    atteindre: async (p) => expect(p.getByTestId('tableau-du-jour')).toBeVisible(),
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
      await p
        .getByRole('button', { name: /^Ouvrir le calendrier pour / })
        .first()
        .click();
      await expect(p.getByRole('dialog', { name: /^Calendrier / })).toBeVisible();
    },
  },
  ...ecransDuTableau,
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
