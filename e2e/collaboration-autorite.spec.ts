// The owner decides who is in, over real exchange cycles: the owner's window (headless host, real IndexedDB) shares
// and invites; a staff page signs in through the collaboration server's HTTP interface. What the server changed
// itself (a first access, a used code) must never undo what the owner did meanwhile.
import { pbkdf2Sync, randomBytes } from 'node:crypto';
import type { Page } from '@playwright/test';
import { demarrerPartage, inviter } from './collaborateur-outils';
import { installerProprietaire } from './parcours';
import { expect, test } from './hote';
import { ecrireTables, lireTable } from './support/base.mjs';

const deriver = (secret: string, selHex: string) =>
  pbkdf2Sync(Buffer.from(secret, 'utf8'), Buffer.from(selHex, 'hex'), 600_000, 32, 'sha256').toString('hex');

interface Reponse {
  statut: number;
  corps: Record<string, unknown>;
}

/** A request made by the staff page to its own origin (the collaboration server). */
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

/**
 * Holds the owner's pulls (the bridge's `tirer_mutations_wifi`) until `liberer`, as a slow cycle does; counts the
 * pulls that went through.
 */
async function retenirTirages(page: Page) {
  let liberer!: () => void;
  const libre = new Promise<void>((ok) => (liberer = ok));
  const etat = { retenus: 0, passes: 0 };
  await page.route('**/__hote/invoke', async (route) => {
    if ((route.request().postData() ?? '').includes('tirer_mutations_wifi')) {
      etat.retenus++;
      await libre;
      etat.passes++;
    }
    await route.continue();
  });
  return { etat, liberer };
}

/** First access through the server's HTTP interface with the invitation's code; the session and personal secrets. */
async function premierAcces(collegue: Page, code: string, identifiant: string, initiaux: { mdp: string; pin: string }) {
  const sel = String((await appeler(collegue, '/api/wifi/rejoindre', { code })).corps.sel_hex);
  const nouveauSel = randomBytes(16).toString('hex');
  const personnels = { pin_hash_hex: deriver('654321', nouveauSel), mot_de_passe_hash_hex: deriver('personnel9', nouveauSel) };
  const r = await appeler(collegue, '/api/wifi/login', {
    identifiant,
    pin_hash_hex: deriver(initiaux.pin, sel),
    mot_de_passe_hash_hex: deriver(initiaux.mdp, sel),
    code_invite: code,
    nouveau_sel_hex: nouveauSel,
    nouveau_pin_hash_hex: personnels.pin_hash_hex,
    nouveau_mdp_hash_hex: personnels.mot_de_passe_hash_hex,
  });
  expect(r.statut).toBe(200);
  return { jeton: String(r.corps.token), personnels };
}

async function arreterPartage(page: Page) {
  if ((await page.getByTestId('btn-toggle-wifi').textContent()) === 'Arrêter le partage Wi-Fi')
    await page.getByTestId('btn-toggle-wifi').click();
}

test('une révocation faite pendant le premier accès d’un collaborateur tient après le cycle d’échange', async ({ page, hote, browser }) => {
  test.setTimeout(120_000);
  await installerProprietaire(page, hote.url);
  const port = await demarrerPartage(page);
  try {
    const code = await inviter(page, { nom: 'Awa Mbemba', identifiant: 'Awa', mdp: 'initial1', pin: '112233' });
    const collegue = await (await browser.newContext()).newPage();
    await collegue.goto(`http://127.0.0.1:${port}/rejoindre-equipe?invite=${code}`);
    const { etat, liberer } = await retenirTirages(page);

    // First access on the phone, then the owner revokes while the pull that would carry it is still on its way.
    const { jeton, personnels } = await premierAcces(collegue, code, 'awa', { mdp: 'initial1', pin: '112233' });
    await expect.poll(() => etat.retenus, { timeout: 5_000 }).toBeGreaterThan(0);
    await page.getByTestId('compte-awa').getByRole('button', { name: 'Révoquer' }).click();
    await expect(page.getByTestId('compte-awa')).toContainText('Révoqué');

    liberer();
    await expect.poll(() => etat.passes, { timeout: 10_000 }).toBeGreaterThanOrEqual(3);
    await expect(page.getByTestId('compte-awa')).toContainText('Révoqué');
    const awa = (await lireTable(page, 'comptes')).find((c) => c.identifiant === 'awa')!;
    expect(awa).toMatchObject({ actif: false, premier_acces: true });
    const relu = await appeler(collegue, '/api/wifi/login', { identifiant: 'awa', ...personnels });
    // The server follows the owner's list, so it never took the revoked account's new secrets: they are wrong to it,
    // and a wrong secret gets the one failure answer, whatever the account's state.
    expect(relu.statut).toBe(401);
    expect((await appeler(collegue, '/api/wifi/snapshot', undefined, jeton)).statut).toBe(401);
  } finally {
    await arreterPartage(page);
  }
});

test('rejouer un code expiré ne fait pas disparaître une invitation publiée ensuite', async ({ page, hote, browser }) => {
  test.setTimeout(120_000);
  await installerProprietaire(page, hote.url);
  const port = await demarrerPartage(page);
  try {
    await inviter(page, { nom: 'Awa Mbemba', identifiant: 'Awa', mdp: 'initial1', pin: '112233' });
    // An invitation made twenty minutes ago, as the owner's list holds it.
    const ilYa = Date.now() - 20 * 60_000;
    const expiree = {
      code: '000111',
      collaborateur_id: 'x',
      identifiant: 'awa',
      nom_complet: 'Awa Mbemba',
      telephone_whatsapp: '',
      lien_local: '',
      cree_le: new Date(ilYa).toISOString(),
      expire_le: new Date(ilYa + 900_000).toISOString(),
      expire_le_ms: ilYa + 900_000,
      statut: 'active',
    };
    await ecrireTables(page, { meta: [{ cle: 'invitations_equipe', valeur: [expiree] }] });
    const collegue = await (await browser.newContext()).newPage();
    await collegue.goto(`http://127.0.0.1:${port}/rejoindre-equipe`);
    // Waited for rather than polled: a code the server does not know yet counts towards the guessing throttle.
    const cycle = () => page.waitForTimeout(3_000);
    await cycle();
    for (let i = 0; i < 3; i++) expect((await appeler(collegue, '/api/wifi/rejoindre', { code: '000111' })).statut).toBe(400);

    const nouveau = await inviter(page, { nom: 'Jean Bemba', identifiant: 'Jean', mdp: 'initial2', pin: '445566' });
    // Still there after further cycles, on the phone and in the owner's list.
    for (let i = 0; i < 2; i++) {
      await cycle();
      expect((await appeler(collegue, '/api/wifi/rejoindre', { code: nouveau })).statut).toBe(200);
    }
    const liste = (await lireTable(page, 'meta')).find((m) => m.cle === 'invitations_equipe')!.valeur as { code: string }[];
    expect(liste.map((i) => i.code)).toContain(nouveau);
  } finally {
    await arreterPartage(page);
  }
});

test('un opérateur ne fait entrer dans l’état du serveur ni table inventée ni fiche démesurée', async ({ page, hote, browser }) => {
  test.setTimeout(120_000);
  await installerProprietaire(page, hote.url);
  const port = await demarrerPartage(page);
  try {
    const code = await inviter(page, { nom: 'Awa Mbemba', identifiant: 'Awa', mdp: 'initial1', pin: '112233' });
    const collegue = await (await browser.newContext()).newPage();
    await collegue.goto(`http://127.0.0.1:${port}/rejoindre-equipe?invite=${code}`);
    const { jeton } = await premierAcces(collegue, code, 'awa', { mdp: 'initial1', pin: '112233' });
    const upsert = (n: number, table: string, record: object) =>
      appeler(collegue, '/api/wifi/mutate', { op_uuid: `00000000-0000-4000-8000-00000000000${n}`, type: 'upsert', table, record }, jeton);
    const cas: [Reponse, number, string][] = [
      [await upsert(1, 'inventee', { id: 'x' }), 400, 'Table inconnue : seules les tables des modules peuvent être modifiées.'],
      [
        await upsert(2, 'evenements_devis', { id: 'x', observations: 'n'.repeat(70_000) }),
        413,
        'Fiche trop volumineuse : 64 Kio au plus par enregistrement.',
      ],
      [
        await upsert(3, 'evenements_devis', { id: 'i'.repeat(129) }),
        400,
        "Identifiant d'enregistrement trop long (128 caractères au plus).",
      ],
    ];
    for (const [r, statut, erreur] of cas) expect(r).toEqual({ statut, corps: { ok: false, erreur } });
    const copie = await appeler(collegue, '/api/wifi/snapshot', undefined, jeton);
    expect(Object.keys(copie.corps.tables as object)).not.toContain('inventee');
    expect(await upsert(4, 'evenements_devis', { id: 'x', client_nom: 'Mariage Koumba' })).toMatchObject({ statut: 200 });
  } finally {
    await arreterPartage(page);
  }
});
