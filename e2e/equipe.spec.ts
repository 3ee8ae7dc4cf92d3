// Local sharing end to end: the owner's window (headless host) starts the server and invites a collaborator; a
// second browser context opens the join link on the collaboration server and, through the server's HTTP interface,
// joins, signs in at first access and saves a record; the principal takes it in within about 2 seconds; revoking
// the device locks the collaborator out.
import { pbkdf2Sync, randomBytes } from 'node:crypto';
import type { Page } from '@playwright/test';
import { installerProprietaire } from './parcours';
import { expect, test } from './hote';
import { lireTable } from './support/base.mjs';

const deriver = (secret: string, selHex: string) =>
  pbkdf2Sync(Buffer.from(secret, 'utf8'), Buffer.from(selHex, 'hex'), 600_000, 32, 'sha256').toString('hex');

interface Reponse {
  statut: number;
  corps: Record<string, unknown>;
}

/** A request made by the collaborator's page to its own origin (the collaboration server). */
function appeler(page: Page, chemin: string, corps?: object, jeton = ''): Promise<Reponse> {
  return page.evaluate(
    async ({ chemin, corps, jeton }) => {
      const r = await fetch(chemin, {
        method: corps ? 'POST' : 'GET',
        headers: { 'Content-Type': 'application/json', ...(jeton ? { Authorization: `Bearer ${jeton}` } : {}) },
        body: corps ? JSON.stringify(corps) : undefined,
      });
      return { statut: r.status, corps: await r.json() };
    },
    { chemin, corps, jeton },
  );
}

test('partage local : invitation, premier accès, fiche reprise par l’appareil maître, appareil révoqué', async ({
  page,
  hote,
  browser,
}) => {
  test.setTimeout(120_000);
  await installerProprietaire(page, hote.url, { structure: 'Saveurs du Fleuve' });
  await page.getByRole('navigation', { name: 'Navigation principale' }).getByRole('button', { name: 'Équipe', exact: true }).click();
  await expect(page.getByTestId('ecran-equipe')).toBeVisible();
  await expect(page.getByTestId('badge-serveur-wifi')).toHaveText('Serveur Wi-Fi arrêté');

  await page.getByTestId('btn-toggle-wifi').click();
  const badge = page.getByTestId('badge-serveur-wifi');
  await expect(badge).toHaveText(/^Actif · http:\/\/[\d.]+:\d+$/);
  const urlBase = (await badge.textContent())!.replace('Actif · ', '');
  await expect(page.getByTestId('message-equipe')).toHaveText(
    `Partage Wi-Fi local actif sur ${urlBase}. Vos collaborateurs peuvent scanner le QR Code ou ouvrir le lien d'invitation.`,
  );
  await expect(page.getByTestId('btn-toggle-wifi')).toHaveText('Arrêter le partage Wi-Fi');
  // Other suites run servers at the same time: the port is whatever the server reports, never assumed.
  const port = new URL(urlBase).port;

  try {
    await page.getByTestId('collab-nom').fill('Awa Mbemba');
    await page.getByTestId('collab-id').fill('Awa');
    await page.getByTestId('collab-mdp').fill('initial1');
    await page.getByTestId('collab-pin').pressSequentially('1a12233');
    await expect(page.getByTestId('collab-pin')).toHaveValue('112233');
    await page.getByTestId('btn-creer-collab').click();
    const code = page.getByTestId('code-invitation-genere');
    await expect(code).toHaveText(/^\d{6}$/, { timeout: 20_000 });
    const codeTexte = (await code.textContent())!;
    await expect(page.getByTestId('message-equipe')).toHaveText(
      `Collaborateur créé (premier accès protégé). Invitation ${codeTexte} valable 15 minutes prête.`,
    );
    const lien = (await page.getByTestId('lien-invitation-genere').textContent())!;
    expect(lien).toBe(`${urlBase}/rejoindre-equipe?invite=${codeTexte}`);
    await expect(page.getByTestId('qr-invitation-wifi')).toHaveAttribute('alt', `QR Code invitation ${codeTexte}`);
    await expect(page.getByTestId('compte-awa')).toContainText('À personnaliser');
    await expect(page.getByText('Aucun collaborateur connecté pour le moment.', { exact: false })).toBeVisible();

    // The collaborator's browser, on loopback rather than the LAN address the link names.
    const contexte = await browser.newContext();
    const collegue = await contexte.newPage();
    const lienLocal = new URL(lien);
    lienLocal.hostname = '127.0.0.1';
    expect(lienLocal.port).toBe(port);
    await collegue.goto(lienLocal.href);
    await expect(collegue.getByTestId('face-rejoindre')).toBeVisible();

    const rejoint = await appeler(collegue, '/api/wifi/rejoindre', { code: codeTexte });
    expect(rejoint).toMatchObject({ statut: 200, corps: { ok: true, identifiant: 'awa', nom_complet: 'Awa Mbemba', premier_acces: true } });
    const sel = String(rejoint.corps.sel_hex);
    const nouveauSel = randomBytes(16).toString('hex');
    const connexion = await appeler(collegue, '/api/wifi/login', {
      identifiant: 'Awa',
      pin_hash_hex: deriver('112233', sel),
      mot_de_passe_hash_hex: deriver('initial1', sel),
      code_invite: codeTexte,
      nouveau_sel_hex: nouveauSel,
      nouveau_pin_hash_hex: deriver('654321', nouveauSel),
      nouveau_mdp_hash_hex: deriver('personnel9', nouveauSel),
      device_label: 'Tablette salle',
    });
    expect(connexion.statut).toBe(200);
    const jeton = String(connexion.corps.token);
    const copie = await appeler(collegue, '/api/wifi/snapshot', undefined, jeton);
    expect(copie.corps).toMatchObject({ ok: true, structure: { nomOrganisme: 'Saveurs du Fleuve' } });

    const enregistre = await appeler(
      collegue,
      '/api/wifi/mutate',
      {
        op_uuid: 'a1b2c3d4-0000-4000-8000-000000000001',
        type: 'upsert',
        table: 'evenements_devis',
        record: { id: 'fiche-awa', client_nom: 'Mariage Koumba' },
      },
      jeton,
    );
    expect(enregistre.statut).toBe(200);
    const accepte = Date.now();

    // Within one cycle (2 s) the principal holds the record, journalled under the collaborator's identifier.
    await expect
      .poll(async () => (await lireTable(page, 'evenements_devis')).map((f) => f.client_nom), { timeout: 6_000, intervals: [100] })
      .toEqual(['Mariage Koumba']);
    const delai = Date.now() - accepte;
    expect(delai).toBeLessThan(4_000);
    const journal = await lireTable(page, 'journal');
    expect(journal).toContainEqual(
      expect.objectContaining({ utilisateur: 'awa', action: 'CREATION', cible: 'evenements_devis:fiche-awa' }),
    );
    // The first access's new secrets came back with the pull: the new PIN now works on the principal too.
    const awa = (await lireTable(page, 'comptes')).find((c) => c.identifiant === 'awa')!;
    expect(awa).toMatchObject({ premier_acces: false, sel_hex: nouveauSel, pin_hash_hex: deriver('654321', nouveauSel) });
    await expect(page.getByTestId('compte-awa')).toContainText('Personnalisé');
    const invitations = (await lireTable(page, 'meta')).find((m) => m.cle === 'invitations_equipe')!.valeur as { statut: string }[];
    expect(invitations[0].statut).toBe('consommee');

    // The principal's publications since then keep the record in what collaborators read.
    await page.waitForTimeout(2_500);
    const relu = await appeler(collegue, '/api/wifi/snapshot', undefined, jeton);
    expect((relu.corps.tables as Record<string, { id: string }[]>).evenements_devis.map((f) => f.id)).toEqual(['fiche-awa']);

    // The device appears in the table; revoking it locks the collaborator out at the next request.
    const appareils = page.getByTestId('table-appareils');
    await expect(appareils).toContainText('Awa Mbemba (awa)');
    await expect(appareils).toContainText('Tablette salle');
    await appareils.getByRole('button', { name: 'Révoquer cet appareil' }).click();
    await expect(page.getByTestId('message-equipe')).toHaveText('Appareil « awa (Tablette salle) » déconnecté et révoqué immédiatement.');
    await expect(appareils).toHaveCount(0);
    const refus = await appeler(collegue, '/api/wifi/snapshot', undefined, jeton);
    expect(refus).toEqual({ statut: 401, corps: { ok: false, erreur: 'Session révoquée par le Propriétaire.' } });
    expect(await lireTable(page, 'journal')).toContainEqual(
      expect.objectContaining({ action: 'REVOCATION_APPAREIL_WIFI', cible: 'awa (Tablette salle)', details: jeton.slice(0, 10) }),
    );

    // Revoking the account itself: a fresh sign-in with the personal secrets works, then is refused at once.
    const reconnexion = await appeler(collegue, '/api/wifi/login', {
      identifiant: 'awa',
      pin_hash_hex: deriver('654321', nouveauSel),
      mot_de_passe_hash_hex: deriver('personnel9', nouveauSel),
      device_label: 'Téléphone Awa',
    });
    expect(reconnexion.statut).toBe(200);
    const jeton2 = String(reconnexion.corps.token);
    await page.getByTestId('compte-awa').getByRole('button', { name: 'Révoquer' }).click();
    await expect(page.getByTestId('message-equipe')).toHaveText('Accès de awa révoqué immédiatement.');
    await expect(page.getByTestId('compte-awa')).toContainText('Révoqué');
    await expect(page.getByTestId('compte-awa').getByRole('button', { name: 'Réactiver' })).toBeVisible();
    const refuse = await appeler(collegue, '/api/wifi/snapshot', undefined, jeton2);
    expect(refuse.statut).toBe(401);
    expect(await lireTable(page, 'journal')).toContainEqual(
      expect.objectContaining({ action: 'REVOCATION_COLLAB', cible: 'awa', details: 'operateur' }),
    );
    await contexte.close();
  } finally {
    if ((await page.getByTestId('btn-toggle-wifi').textContent()) === 'Arrêter le partage Wi-Fi') {
      await page.getByTestId('btn-toggle-wifi').click();
    }
  }
  await expect(page.getByTestId('badge-serveur-wifi')).toHaveText('Serveur Wi-Fi arrêté');
  await expect(page.getByTestId('message-equipe')).toHaveText(
    'Partage Wi-Fi local arrêté. Aucun appareil secondaire ne peut plus se connecter.',
  );
});
