import { statSync } from 'node:fs';
import { request } from 'node:http';
import { test, expect } from './hote';
import { cheminLocal } from './support/hote.mjs';

type Pont = { korvalHote: { invoke(c: string, a: object): Promise<string> } };
const invoquer = (page: import('@playwright/test').Page, commande: string, args: object = {}) =>
  page.evaluate(({ commande, args }) => (window as unknown as Pont).korvalHote.invoke(commande, args), { commande, args });

interface Reponse {
  statut: number;
  entetes: Record<string, string | string[] | undefined>;
  corps: string;
}

/** A request as any process on this machine sends it (curl), with the Host header of its choice. */
function demander(
  port: number,
  hote: string,
  options: { methode?: string; chemin?: string; entetes?: Record<string, string>; corps?: string } = {},
) {
  const { methode = 'GET', chemin = '/', entetes = {}, corps = '' } = options;
  return new Promise<Reponse>((ok, ko) => {
    const r = request(
      { host: '127.0.0.1', port, method: methode, path: chemin, headers: { Host: hote, ...entetes }, setHost: false },
      (rep) => {
        let texte = '';
        rep.setEncoding('utf8');
        rep.on('data', (d: string) => (texte += d));
        rep.on('end', () => ok({ statut: rep.statusCode ?? 0, entetes: rep.headers, corps: texte }));
      },
    );
    r.on('error', ko);
    r.end(corps);
  });
}

const portDe = (url: string) => Number(new URL(url).port);

test('l’adresse du fichier d’accès donne le pont à la page, qui retire le jeton de la barre d’adresse et le garde pour l’onglet', async ({
  page,
  hote,
}) => {
  await page.goto(hote.url);
  expect(page.url()).not.toContain('pont=');
  expect(JSON.parse(await invoquer(page, 'etat_serveur_wifi'))).toMatchObject({ actif: false, ip: '127.0.0.1', port: 47820, sessions: [] });
  const erreur = await page.evaluate(() => (window as unknown as Pont).korvalHote.invoke('inconnue', {}).catch((e: unknown) => e));
  expect(erreur).toBe('Commande inconnue : inconnue');
  const refus = await page.evaluate(() =>
    fetch('/__hote/invoke', { method: 'POST', body: '{"commande":"etat_serveur_wifi"}' }).then((r) => r.status),
  );
  expect(refus).toBe(403);
  await page.reload();
  expect(JSON.parse(await invoquer(page, 'etat_serveur_wifi')).actif).toBe(false);
});

// Any process of any account on this machine can reach the port and send the right Host: it gets the page without
// the token, and no command runs without it. The person reads the token from a file of their own.
test('une requête étrangère n’obtient ni le jeton ni aucune commande', async ({ page, hote }) => {
  const port = portDe(hote.url);
  const jeton = new URL(hote.url).searchParams.get('pont')!;
  expect(jeton).toMatch(/^[0-9a-f]{64}$/);
  expect(hote.sortie()).toContain(hote.fichierAcces);
  expect(hote.sortie()).not.toContain(jeton);
  // Windows keeps a user's data folder private by its access rights, not by a mode.
  if (cheminLocal(hote.fichierAcces) === hote.fichierAcces) expect(statSync(hote.fichierAcces).mode & 0o777).toBe(0o600);

  for (const nom of [`127.0.0.1:${port}`, `localhost:${port}`]) {
    const r = await demander(port, nom);
    expect(r.statut).toBe(200);
    expect(r.corps).toContain('<div id="root">');
    expect(r.corps).not.toContain(jeton);
    expect(r.corps).not.toContain('korval-host-bridge');
  }
  const origine = { Origin: `http://127.0.0.1:${port}`, 'Content-Type': 'application/json' };
  const demarrage = JSON.stringify({ commande: 'demarrer_serveur_wifi', args: { port: 0, snapshotJson: '{}' } });
  for (const entetes of [origine, { ...origine, 'X-Korval-Bridge': '0'.repeat(64) }]) {
    const r = await demander(port, `127.0.0.1:${port}`, { methode: 'POST', chemin: '/__hote/invoke', entetes, corps: demarrage });
    expect(r.statut).toBe(403);
    expect(r.corps).toBe('{"ok":false,"erreur":"Accès refusé."}');
  }
  await page.goto(hote.url);
  expect(JSON.parse(await invoquer(page, 'etat_serveur_wifi')).actif).toBe(false);
});

test('la page ne lance que les scripts de l’application', async ({ page, hote }) => {
  await page.addInitScript(() => {
    const w = window as unknown as { violations: string[] };
    w.violations = [];
    document.addEventListener('securitypolicyviolation', (e) => w.violations.push(`${e.violatedDirective} ${e.blockedURI}`));
  });
  await page.goto(hote.url);
  await expect(page.getByRole('heading', { name: 'KORVAL Festivo Pro', exact: true })).toBeVisible();
  // The built page itself has no inline script, and booting the interface trips no rule.
  const html = await (await page.request.get(new URL('/', hote.url).href)).text();
  expect(html.match(/<script\b[^>]*>/g)?.every((balise) => /\ssrc=/.test(balise))).toBe(true);
  expect(await page.evaluate(() => (window as unknown as { violations: string[] }).violations)).toEqual([]);

  // What a text slipped into the page would try. (Code run by the test driver itself may use eval, so the policy's
  // lack of 'unsafe-eval' is checked on the headers, and the boot above shows the interface needs none.)
  const essais = await page.evaluate(() => {
    const w = window as unknown as Record<string, unknown>;
    const resultats: string[] = [];
    const s = document.createElement('script');
    s.textContent = 'window.enLigne = true;';
    document.head.append(s);
    resultats.push(w.enLigne === true ? 'script en ligne exécuté' : 'script en ligne refusé');
    return resultats;
  });
  expect(essais).toEqual(['script en ligne refusé']);
});

test('les deux serveurs envoient leurs en-têtes ; le serveur d’équipe refuse un nom d’hôte qui n’est pas le sien', async ({
  page,
  hote,
}) => {
  await page.goto(hote.url);
  const etat = JSON.parse(
    await invoquer(page, 'demarrer_serveur_wifi', {
      port: 0,
      snapshotJson: JSON.stringify({ comptes: [], invitations: [], tables: {}, tombstones: [] }),
    }),
  );
  expect(etat.actif).toBe(true);
  try {
    const port: number = etat.port;
    const entetesAttendus = (r: Reponse) => {
      expect(r.entetes['content-security-policy']).toContain("script-src 'self';");
      expect(r.entetes['content-security-policy']).toContain("frame-ancestors 'none'");
      expect(r.entetes['content-security-policy']).not.toContain('unsafe-eval');
      expect(r.entetes['x-content-type-options']).toBe('nosniff');
    };
    entetesAttendus(await demander(portDe(hote.url), `127.0.0.1:${portDe(hote.url)}`));
    const cas: [string, number][] = [
      [`127.0.0.1:${port}`, 200],
      [`traiteur.lan:${port}`, 200],
      [`${etat.ip}:${port}`, 200],
      [`evil.example:${port}`, 421],
      [`127.0.0.1.nip.io:${port}`, 421],
      [`127.0.0.1:${port + 1}`, 421],
    ];
    for (const [nom, statut] of cas) {
      for (const chemin of ['/', '/api/wifi/info']) {
        const r = await demander(port, nom, { chemin });
        expect(r.statut, `${nom} ${chemin}`).toBe(statut);
        entetesAttendus(r);
        if (statut === 421) expect(r.corps).toBe("Nom d'hôte inconnu de ce serveur.");
      }
    }
  } finally {
    await invoquer(page, 'arreter_serveur_wifi');
  }
});
