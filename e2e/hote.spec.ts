import { test, expect } from './hote';

test('la page servie porte le jeton du pont et le pont répond', async ({ page, hote }) => {
  await page.goto(hote.url);
  const jeton = await page.locator('meta[name="korval-host-bridge"]').getAttribute('content');
  expect(jeton).toMatch(/^[0-9a-f]{64}$/);
  const etat = await page.evaluate(() =>
    (window as unknown as { korvalHote: { invoke(c: string, a: object): Promise<string> } }).korvalHote.invoke('etat_serveur_wifi', {}),
  );
  expect(JSON.parse(etat)).toMatchObject({ actif: false, ip: '127.0.0.1', port: 47820, url_base: '', sessions: [], revision: 0 });
  const erreur = await page.evaluate(() =>
    (window as unknown as { korvalHote: { invoke(c: string, a: object): Promise<unknown> } }).korvalHote
      .invoke('inconnue', {})
      .catch((e: unknown) => e),
  );
  expect(erreur).toBe('Commande inconnue : inconnue');
  const refus = await page.evaluate(() =>
    fetch('/__hote/invoke', { method: 'POST', body: '{"commande":"etat_serveur_wifi"}' }).then((r) => r.status),
  );
  expect(refus).toBe(403);
});
