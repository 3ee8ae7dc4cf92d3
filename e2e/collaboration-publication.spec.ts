// What the owner's page hands its collaboration server: everything once, then only what changed. Seen on the bridge
// itself (every `maj_snapshot_wifi` body the page sends) and from a staff browser, over real exchange cycles: a staff
// change comes back as a publication of that record alone; a host killed and started again gets everything once; a
// server that lost what it held behind the page's back asks for everything once, and its staff copy is whole again.
import { mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { Page } from '@playwright/test';
import { demarrerPartage, inviter, LANCEMENT_LAN, rejoindre, saisirEvenement } from './collaborateur-outils';
import { installerProprietaire } from './parcours';
import { expect, test } from './hote';
import { lireTable } from './support/base.mjs';
import { demarrerHote } from './support/hote.mjs';
import { portLibre } from './support/ports.mjs';

test.use({ launchOptions: LANCEMENT_LAN });

const T = 'evenements_devis';

interface Publication {
  partielle: boolean;
  octets: number;
  contenu: Record<string, unknown>;
}

/** Every publication the page hands its host from now on, read from the bridge body, framed or not. */
async function suivrePublications(page: Page): Promise<Publication[]> {
  const vues: Publication[] = [];
  await page.route('**/__hote/invoke', async (route) => {
    const corps = route.request().postData() ?? '';
    const saut = corps.indexOf('\n');
    const enveloppe = JSON.parse(saut < 0 ? corps : corps.slice(0, saut)) as {
      commande: string;
      args: Record<string, unknown>;
      texte?: string;
    };
    if (enveloppe.commande === 'maj_snapshot_wifi' || enveloppe.commande === 'demarrer_serveur_wifi') {
      const texte = enveloppe.texte === 'snapshotJson' ? corps.slice(saut + 1) : String(enveloppe.args.snapshotJson);
      const contenu = JSON.parse(texte) as Record<string, unknown>;
      vues.push({ partielle: 'base' in contenu, octets: texte.length, contenu });
    }
    await route.continue();
  });
  return vues;
}

/** The staff browser's copy of the owner's events, as the server serves it with its session, by client name. */
async function copieCollaborateur(collegue: Page): Promise<string[]> {
  return collegue.evaluate(async () => {
    const jeton = sessionStorage.getItem('korval-wifi-secondary-token') ?? '';
    const r = await fetch('/api/wifi/snapshot', { headers: { Authorization: `Bearer ${jeton}` } });
    const copie = (await r.json()) as { tables: Record<string, { client_nom?: string }[]> };
    return copie.tables.evenements_devis.map((f) => String(f.client_nom)).sort();
  });
}

const nomsChezPrincipal = async (page: Page) => (await lireTable(page, T)).map((f) => String(f.client_nom)).sort();

async function enregistrerChezPrincipal(page: Page, client: string) {
  await page.getByRole('navigation', { name: 'Navigation principale' }).getByRole('button', { name: 'Accueil' }).click();
  await page.getByTestId('acces-module1').click();
  await saisirEvenement(page, client);
  await expect.poll(() => nomsChezPrincipal(page)).toContain(client);
}

test('un changement de collaborateur revient en publication partielle ; un hôte relancé reçoit tout une seule fois', async ({
  browser,
}) => {
  test.setTimeout(240_000);
  const racine = mkdtempSync(join(tmpdir(), 'korval-publication-'));
  for (const d of ['home', 'data', 'cache', 'tmp']) mkdirSync(join(racine, d), { recursive: true });
  const portInterface = await portLibre();
  // Kept folders and interface port: the restarted host finds the same data at the same origin.
  let hote = await demarrerHote({ racine, port: portInterface });
  const contexte = await browser.newContext();
  try {
    const page = await browser.newPage({ viewport: { width: 1366, height: 900 } });
    await installerProprietaire(page, hote.url);
    let publications = await suivrePublications(page);
    const port = await demarrerPartage(page);
    const awa = { nom: 'Awa Mbemba', identifiant: 'awa', mdp: 'initial1', pin: '112233', role: 'gestionnaire' };
    const code = await inviter(page, awa);
    const collegue = await contexte.newPage();
    await rejoindre(collegue, port, code, awa, { mdp: 'personnel9', pin: '654321' });
    await collegue.getByTestId('acces-module1').click();
    await enregistrerChezPrincipal(page, 'Mariage Koumba');
    await expect.poll(() => copieCollaborateur(collegue)).toEqual(['Mariage Koumba']);

    // A staff change: applied by the owner, then sent back as that one record.
    const avantChangement = publications.length;
    await saisirEvenement(collegue, 'Baptême Ngoma');
    await expect.poll(() => nomsChezPrincipal(page), { timeout: 15_000 }).toEqual(['Baptême Ngoma', 'Mariage Koumba']);
    await expect
      .poll(() => publications.slice(avantChangement).some((p) => JSON.stringify(p.contenu.changements ?? {}).includes('Baptême Ngoma')), {
        timeout: 10_000,
      })
      .toBe(true);
    expect(publications[0].partielle).toBe(false); // the start's
    expect(publications.slice(1).every((p) => p.partielle)).toBe(true);
    const retour = publications.slice(avantChangement).find((p) => JSON.stringify(p.contenu.changements ?? {}).includes('Baptême Ngoma'))!;
    const fiches = (retour.contenu.changements as Record<string, { fiches: { client_nom: string }[] }>)[T].fiches;
    expect(fiches.map((f) => f.client_nom)).toEqual(['Baptême Ngoma']);
    expect(await copieCollaborateur(collegue)).toEqual(['Baptême Ngoma', 'Mariage Koumba']);

    // The server loses what it held behind the page's back (started again with nothing): the page's next partial
    // publication is refused, it sends everything once, and the staff copy is whole again.
    await page.evaluate(async () => {
      const pont = (window as unknown as { korvalHote: { invoke(c: string, a: object): Promise<unknown> } }).korvalHote;
      await pont.invoke('arreter_serveur_wifi', {});
      await pont.invoke('demarrer_serveur_wifi', { port: 0, snapshotJson: '{"tables":{},"tombstones":[]}' });
    });
    const avant = publications.length;
    await expect.poll(() => publications.slice(avant).filter((p) => !p.partielle).length, { timeout: 15_000 }).toBe(1);
    const complete = avant + publications.slice(avant).findIndex((p) => !p.partielle);
    expect(complete).toBeGreaterThan(avant);
    expect(publications[complete - 1].partielle).toBe(true); // refused: it did not start from the server's copy
    await expect.poll(() => copieCollaborateur(collegue), { timeout: 10_000 }).toEqual(['Baptême Ngoma', 'Mariage Koumba']);
    await expect.poll(() => publications.length, { timeout: 10_000 }).toBeGreaterThan(complete + 1);
    expect(publications.slice(complete + 1).every((p) => p.partielle)).toBe(true);

    // The host killed and started again on the same folders: the page, opened again, starts sharing with everything,
    // then sends only what changed.
    hote.processus.kill('SIGKILL');
    await new Promise((r) => hote.processus.once('exit', r));
    hote = await demarrerHote({ racine, port: portInterface });
    await page.unrouteAll();
    await page.goto(hote.url);
    await expect(page.getByTestId('accueil')).toBeVisible({ timeout: 20_000 });
    publications = await suivrePublications(page);
    await demarrerPartage(page);
    await enregistrerChezPrincipal(page, 'Dot Malonga');
    await expect
      .poll(() => publications.some((p) => p.partielle && JSON.stringify(p.contenu.changements ?? {}).includes('Dot Malonga')), {
        timeout: 10_000,
      })
      .toBe(true);
    expect(publications.filter((p) => !p.partielle)).toHaveLength(1);
    expect(publications[0].partielle).toBe(false);
  } finally {
    await contexte.close();
    hote.processus.kill('SIGTERM');
    rmSync(racine, { recursive: true, force: true });
  }
});
