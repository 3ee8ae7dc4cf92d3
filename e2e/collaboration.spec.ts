import { test, expect } from './hote';

type Pont = { korvalHote: { invoke(c: string, a: object): Promise<string> } };

test('le serveur de collaboration démarre par le pont, répond sur le réseau local et sert la page marquée', async ({
  page,
  hote,
  browser,
}) => {
  await page.goto(hote.url);
  const snapshot = {
    app_nom: 'KORVAL Festivo Pro',
    app_version: '1.0.1',
    identifiant_paquet: 'com.korval.festivo',
    structure: { nomOrganisme: 'Saveurs du Fleuve' },
    comptes: [],
    invitations: [],
    tables: {},
    tombstones: [],
  };
  const etat = JSON.parse(
    await page.evaluate(
      (s) => (window as unknown as Pont).korvalHote.invoke('demarrer_serveur_wifi', { port: 0, snapshotJson: s }),
      JSON.stringify(snapshot),
    ),
  );
  expect(etat.actif).toBe(true);
  expect(etat.url_base).toBe(`http://${etat.ip}:${etat.port}`);
  try {
    const base = `http://127.0.0.1:${etat.port}`;
    const info = await (await fetch(`${base}/api/wifi/info`)).json();
    expect(info).toMatchObject({ mode_principal: true, app_nom: 'KORVAL Festivo Pro', structure_nom: 'Saveurs du Fleuve' });

    // A staff browser opening the server's page lands on the join face, without the owner's bridge.
    const collegue = await browser.newPage();
    await collegue.goto(`${base}/rejoindre-equipe?invite=123456`);
    await expect(collegue.getByTestId('face-rejoindre')).toBeVisible();
    expect(await collegue.locator('meta[name="korval-host-bridge"]').count()).toBe(0);
    await collegue.close();

    const refus = await fetch(`${base}/api/wifi/snapshot`);
    expect(refus.status).toBe(401);
  } finally {
    await page.evaluate(() => (window as unknown as Pont).korvalHote.invoke('arreter_serveur_wifi', {}));
  }
  const arrete = JSON.parse(await page.evaluate(() => (window as unknown as Pont).korvalHote.invoke('etat_serveur_wifi', {})));
  expect(arrete).toMatchObject({ actif: false, url_base: '', port: etat.port });
});
