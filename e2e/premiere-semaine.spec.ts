// A caterer's first week, screen by screen, on the real headless host: team invitations that a phone can open,
// the PIN screen after a lock, the record form's labels, and the small screens around them.
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import type { Page } from '@playwright/test';
import { ouvrirEquipe } from './echanges';
import { test, expect } from './hote';
import { installerProprietaire, ouvrirAvecCompte } from './parcours';
import { ecrireTables } from './support/base.mjs';

const ARTEFACTS = join(import.meta.dirname, '..', 'test-results', 'premiere-semaine');

const PARTAGE_ARRETE = 'Démarrez le partage Wi-Fi local pour inviter : un téléphone ne rejoint cet appareil que pendant le partage.';
const AUCUN_RESEAU =
  "Aucun réseau Wi-Fi local trouvé : connectez cet appareil au Wi-Fi de l'équipe, puis arrêtez et relancez le partage pour inviter.";
const BOUCLAGE = /127\.\d+\.\d+\.\d+|localhost|\[::1\]/;

async function creerCollaborateur(page: Page, nom: string, identifiant: string) {
  await page.getByTestId('collab-nom').fill(nom);
  await page.getByTestId('collab-id').fill(identifiant);
  await page.getByTestId('collab-mdp').fill('initial1');
  await page.getByTestId('collab-pin').fill('112233');
  await page.getByTestId('btn-creer-collab').click();
}

/** Everything a person could copy, scan or send from the team screen. */
async function texteOffert(page: Page): Promise<string> {
  const qr = await page.getByTestId('qr-invitation-wifi').count();
  return (
    (await page.getByTestId('ecran-equipe').innerText()) +
    (qr ? String(await page.getByTestId('qr-invitation-wifi').getAttribute('alt')) : '')
  );
}

test('an invitation is offered only while sharing runs, and never names a loopback address', async ({ page, hote }) => {
  test.setTimeout(90_000);
  await page.setViewportSize({ width: 1366, height: 900 });
  await installerProprietaire(page, hote.url);
  await ouvrirEquipe(page);

  // Sharing off: the account is created, no invitation comes with it and the screen says why.
  await expect(page.getByTestId('note-sans-invitation')).toHaveText(PARTAGE_ARRETE);
  await expect(page.getByTestId('btn-creer-collab')).toHaveText('Créer collaborateur');
  await creerCollaborateur(page, 'Awa Mbemba', 'awa');
  await expect(page.getByTestId('message-equipe')).toHaveText(
    `Collaborateur créé (premier accès protégé), sans invitation. ${PARTAGE_ARRETE}`,
    { timeout: 20_000 },
  );
  await expect(page.getByTestId('compte-awa')).toBeVisible();
  await expect(page.getByTestId('bloc-invitation')).toHaveCount(0);
  await page.getByTestId('compte-awa').getByRole('button', { name: 'Inviter (15 min)' }).click();
  await expect(page.getByTestId('message-equipe')).toHaveText(PARTAGE_ARRETE);
  await expect(page.getByTestId('bloc-invitation')).toHaveCount(0);
  expect(await texteOffert(page)).not.toMatch(/rejoindre-equipe/);

  // Sharing on: the server's address decides. A machine on a network gets a link a phone opens; one whose only
  // address is loopback gets the reason instead of a link.
  await page.getByTestId('btn-toggle-wifi').click();
  const badge = page.getByTestId('badge-serveur-wifi');
  await expect(badge).toHaveText(/^Actif · http:\/\/[\d.]+:\d+$/);
  const urlBase = (await badge.textContent())!.replace('Actif · ', '');
  await page.getByTestId('compte-awa').getByRole('button', { name: 'Inviter (15 min)' }).click();
  if (BOUCLAGE.test(urlBase)) {
    await expect(page.getByTestId('message-equipe')).toHaveText(AUCUN_RESEAU);
    await expect(page.getByTestId('bloc-invitation')).toHaveCount(0);
  } else {
    const lien = page.getByTestId('lien-invitation-genere');
    await expect(lien).toHaveText(new RegExp(`^${urlBase.replace(/[.]/g, '\\.')}/rejoindre-equipe\\?invite=\\d{6}$`));
    await expect(page.getByTestId('note-sans-invitation')).toHaveCount(0);
    await expect(page.getByTestId('btn-creer-collab')).toHaveText('Créer collaborateur & invitation 15 min');
  }
  mkdirSync(ARTEFACTS, { recursive: true });
  await page.screenshot({ path: join(ARTEFACTS, 'equipe-1366.png'), fullPage: true });
  expect(await texteOffert(page)).not.toMatch(BOUCLAGE.test(urlBase) ? /rejoindre-equipe/ : BOUCLAGE);

  // Stopping sharing takes the invitation off the screen: its link would lead nowhere.
  await page.getByTestId('btn-toggle-wifi').click();
  await expect(badge).toHaveText('Serveur Wi-Fi arrêté');
  await expect(page.getByTestId('bloc-invitation')).toHaveCount(0);
});

test('after a lock, the PIN screen starts on the account that locked, also after a restart', async ({ page, hote }) => {
  await installerProprietaire(page, hote.url, { pin: '246810' });
  // A staff account whose primary key sorts before the owner's, as one created earlier on another device may.
  await ecrireTables(page, {
    comptes: [
      {
        id: '00000000-0000-4000-8000-000000000000',
        identifiant: 'awa',
        nom_affiche: 'awa',
        nom_complet: 'Awa Mbemba',
        role: 'operateur',
        sel_hex: '00112233445566778899aabbccddeeff',
        pin_hash_hex: '0'.repeat(64),
        actif: true,
        premier_acces: false,
        cree_le: new Date().toISOString(),
      },
    ],
  });
  await page.reload();
  await expect(page.getByTestId('accueil')).toBeVisible();

  for (const redemarrer of [false, true]) {
    await page.getByTestId('bouton-verrouiller').click();
    if (redemarrer) await page.reload();
    await expect(page.getByTestId('ecran-connexion')).toBeVisible();
    await expect(page.getByTestId('login-identifiant')).toHaveValue('proprietaire');
    await page.getByTestId('login-pin').fill('246810');
    await page.getByTestId('bouton-deverrouiller').click();
    await expect(page.getByTestId('accueil')).toBeVisible({ timeout: 20_000 });
  }
});

test('record form labels at 1366 px keep their last word, their unit and their "per …"', async ({ page, hote }) => {
  await page.setViewportSize({ width: 1366, height: 900 });
  await installerProprietaire(page, hote.url);
  const attendus: Record<string, string[]> = {
    module2: ['Coût matières / portion (FCFA)', 'Conservation / Température'],
    module4: [
      'Heure départ / mise en place',
      'Adresse et contact sur place',
      "Maître d'hôtel / Livreur chef",
      'Cachet / coût par agent (FCFA)',
    ],
  };
  for (const [module, libelles] of Object.entries(attendus)) {
    await page.getByTestId(`acces-${module}`).click();
    await page.getByTestId(`ajouter-${module}`).click();
    const etiquettes = page.locator('label.korval-libelle');
    await expect(etiquettes.first()).toBeVisible();
    const textes = (await etiquettes.allInnerTexts()).map((t) =>
      t
        .replace(/\s+/g, ' ')
        .replace(/ ?\*? ?\?$/, '')
        .trim(),
    );
    for (const l of libelles) expect(textes).toContain(l);
    for (const t of textes) expect(t, t).not.toMatch(/(?:[/&,–-]|\b(?:de|du|des|et|ou|sur|par|à))$/);
    const indications = await page
      .locator('.korval-champ input[placeholder^="Saisir"]')
      .evaluateAll((l) => l.map((e) => (e as HTMLInputElement).placeholder));
    for (const p of indications) expect(p, p).not.toMatch(/(?:[/&,–-]|\b(?:de|du|des|et|ou|sur|par|à))$/);
    // One way out of the form.
    await expect(
      page.getByTestId(`module-${module}`).getByRole('button', { name: /^(Retour|Annuler|Fermer|Retour à la liste)$/ }),
    ).toHaveCount(1);
    mkdirSync(ARTEFACTS, { recursive: true });
    await page.screenshot({ path: join(ARTEFACTS, `formulaire-${module}-1366.png`), fullPage: true });
    await page.goto(hote.url);
    await expect(page.getByTestId('accueil')).toBeVisible();
  }
});

test('a support contact shows in help and about only once the settings name one', async ({ page, hote }) => {
  await page.setViewportSize({ width: 1366, height: 900 });
  await installerProprietaire(page, hote.url);
  const nav = page.getByRole('navigation', { name: 'Navigation principale' });
  const pages = async () => {
    await nav.getByRole('button', { name: 'Aide', exact: true }).click();
    const aide = await page.getByTestId('ecran-aide').innerText();
    await nav.getByRole('button', { name: 'À propos', exact: true }).click();
    return aide + (await page.getByTestId('ecran-apropos').innerText());
  };
  const sans = await pages();
  expect(sans).not.toMatch(/Assistance|\+225|07 00 00 00 00/);

  await page.getByTestId('bouton-parametres').click();
  await page.getByTestId('param-assistance').fill('+242 06 123 45 67');
  await page.getByTestId('btn-sauver-structure').click();
  await expect(page.getByTestId('message-parametres')).toContainText('enregistrées');
  await page.reload();
  await expect(page.getByTestId('accueil')).toBeVisible();
  const avec = await pages();
  expect(avec).toContain('Assistance WhatsApp : +242 06 123 45 67');
  expect(avec.match(/\+242 06 123 45 67/g)).toHaveLength(2);
});

test.describe('phone, 390 px', () => {
  test.use({ viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true });

  test('rows say what they are, statuses show whole, a saved-file message never widens the page', async ({ page, hote }) => {
    await ouvrirAvecCompte(page, hote.url);
    await page.getByTestId('charger-exemples-accueil').click();
    await expect(page.getByTestId('total-enregistrements')).toHaveText('15');
    mkdirSync(ARTEFACTS, { recursive: true });
    for (const [module, attendu] of [
      ['module1', 'Famille Aubry & Delorme · 12/12/2026'],
      ['module2', 'Assortiment viennoiseries'],
      ['module5', ''],
    ] as const) {
      await page.goto(`${hote.url}`);
      await page.getByTestId(`acces-${module}`).click();
      const liste = page.getByTestId(`liste-${module}`);
      await expect(liste.locator('tbody tr[data-id]').first()).toBeVisible();
      if (attendu) await expect(liste.getByTestId('identite-ligne').filter({ hasText: attendu }).first()).toBeVisible();
      // No status badge is cut: its text fits inside its own box and its cell.
      const coupes = await liste
        .locator('td .korval-badge')
        .evaluateAll((b) =>
          b
            .filter(
              (x) =>
                x.scrollWidth > x.clientWidth + 1 ||
                x.getBoundingClientRect().right >
                  Math.min(
                    x.parentElement!.getBoundingClientRect().right,
                    x.closest('.korval-table-cadre')!.getBoundingClientRect().right,
                  ) +
                    1,
            )
            .map((x) => x.textContent),
        );
      expect(coupes).toEqual([]);
      await page.screenshot({ path: join(ARTEFACTS, `liste-${module}-390.png`), fullPage: true });
    }

    // The cash list's CSV export announces the saved file's long path.
    await page.getByTestId('btn-outils-mobile').click();
    await page.getByTestId('csv-export-module5').click();
    await expect(page.getByTestId('message-info-module')).toContainText('Fichier enregistré dans');
    expect(await page.evaluate(() => document.documentElement.scrollWidth)).toBeLessThanOrEqual(390);
    await expect(page.getByTestId('message-info-module').getByRole('button', { name: 'Fermer' })).toBeInViewport();
    await page.screenshot({ path: join(ARTEFACTS, 'caisse-message-390.png'), fullPage: true });

    // One wording for the record's PDF button, as on a desktop.
    await page.getByTestId('liste-module5').locator('tbody tr[data-id] td').nth(1).click();
    await expect(page.getByTestId('pdf-module5')).toHaveText('Exporter PDF');
  });
});
