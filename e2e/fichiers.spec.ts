// Saving and opening through the real headless host and Debian's Chromium. The page runs the interface's own
// wrappers (bundled from interface/host on the fly), so what is checked is what a screen will get: the file
// on disk under the throw-away HOME, the French sentence, the browser download when there is no host, and what
// reaches the system opener (a recording stand-in for xdg-open placed first in the host's PATH).
import { build, type Rollup } from 'vite';
import { chmodSync, existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import type { Page } from '@playwright/test';
import { expect, test } from './hote';
import { arreterHote, demarrerHote, type HoteHeadless } from './support/hote.mjs';

const HOTE_DIR = fileURLToPath(new URL('../interface/host/', import.meta.url));

interface Enveloppes {
  enregistrerFichier(nom: string, type: string, b64: string, ouvrir?: boolean): Promise<{ ok: boolean; message: string; chemin?: string }>;
  partagerWhatsApp(message: string, numero: string): Promise<{ ok: boolean; message: string; url: string }>;
}
type PageAvecEnveloppes = Window & { korvalEnveloppes: Enveloppes; korvalHote?: unknown; __korvalHote?: unknown };

let enveloppes = '';

// The wrappers as one classic script exposing window.korvalEnveloppes, bundled by Vite from a throw-away entry.
test.beforeAll(async () => {
  const temporaire = mkdtempSync(join(tmpdir(), 'korval-enveloppes-'));
  const entree = join(temporaire, 'entree.ts');
  writeFileSync(
    entree,
    `export { enregistrerFichier } from ${JSON.stringify(join(HOTE_DIR, 'enregistrement.ts'))};\n` +
      `export { partagerWhatsApp } from ${JSON.stringify(join(HOTE_DIR, 'partage.ts'))};\n`,
  );
  try {
    const sortie = (await build({
      configFile: false,
      logLevel: 'silent',
      root: HOTE_DIR,
      build: {
        write: false,
        minify: false,
        lib: { entry: entree, formats: ['iife'], name: 'korvalEnveloppes', fileName: () => 'enveloppes.js' },
      },
    })) as Rollup.RollupOutput | Rollup.RollupOutput[];
    const sorties = Array.isArray(sortie) ? sortie : [sortie];
    const morceau = sorties.flatMap((s) => s.output).find((o): o is Rollup.OutputChunk => o.type === 'chunk');
    enveloppes = morceau!.code;
  } finally {
    rmSync(temporaire, { recursive: true, force: true });
  }
});

const PDF = Buffer.from('%PDF-1.4\n% devis\n');

// The page's policy runs its own scripts only: the wrappers come in as an init script, which the browser's driver
// runs in every new document before the page's own.
async function ouvrirAvecEnveloppes(page: Page, url: string): Promise<void> {
  await page.addInitScript({ content: `${enveloppes};window.korvalEnveloppes = korvalEnveloppes;` });
  await page.goto(url);
}

test('depuis la page, le fichier est enregistré sous Documents et le message nomme son chemin', async ({ page, hote }) => {
  await ouvrirAvecEnveloppes(page, hote.url);
  const r = await page.evaluate(
    (b64) =>
      (window as unknown as PageAvecEnveloppes).korvalEnveloppes.enregistrerFichier('Devis N°12 — Mariage.pdf', 'application/pdf', b64),
    PDF.toString('base64'),
  );
  const attendu = join(hote.home, 'Documents', 'KORVAL Festivo Pro', 'Devis N_12 _ Mariage.pdf');
  expect(r).toEqual({ ok: true, chemin: attendu, message: `Fichier enregistré dans : ${attendu}` });
  expect(readFileSync(attendu)).toEqual(PDF);

  // A bad content is refused before anything touches the disk.
  const refus = await page.evaluate(() =>
    (window as unknown as PageAvecEnveloppes).korvalEnveloppes.enregistrerFichier('b.pdf', 'application/pdf', 'JVBE*'),
  );
  expect(refus).toEqual({ ok: false, message: "Échec d'enregistrement Windows : Caractère base64 invalide" });
  expect(existsSync(join(hote.home, 'Documents', 'KORVAL Festivo Pro', 'b.pdf'))).toBe(false);
});

test('la même page sans le pont télécharge le fichier', async ({ page, hote }) => {
  await ouvrirAvecEnveloppes(page, hote.url);
  await page.evaluate(() => {
    const w = window as unknown as PageAvecEnveloppes;
    delete w.korvalHote;
    delete w.__korvalHote;
  });
  const [telechargement, r] = await Promise.all([
    page.waitForEvent('download'),
    page.evaluate(
      (b64) => (window as unknown as PageAvecEnveloppes).korvalEnveloppes.enregistrerFichier('Relevé caisse.pdf', 'application/pdf', b64),
      PDF.toString('base64'),
    ),
  ]);
  expect(r).toEqual({ ok: true, chemin: 'Relevé caisse.pdf', message: 'Fichier « Relevé caisse.pdf » téléchargé.' });
  expect(telechargement.suggestedFilename()).toBe('Relevé caisse.pdf');
  expect(readFileSync(await telechargement.path())).toEqual(PDF);
  expect(existsSync(join(hote.home, 'Documents'))).toBe(false);
});

test.describe('ouverture par le programme par défaut', () => {
  let dossier = '';
  let hote: HoteHeadless;
  const journal = () => join(dossier, 'ouvertures');
  // Every argument the opener received, one call per line, arguments separated by " | ".
  const appels = () => (existsSync(journal()) ? readFileSync(journal(), 'utf8').split('\n').filter(Boolean) : []);

  test.beforeEach(async () => {
    dossier = mkdtempSync(join(tmpdir(), 'korval-ouvreur-'));
    writeFileSync(
      join(dossier, 'xdg-open'),
      `#!/bin/sh\nsep=''\nfor a in "$@"; do printf '%s%s' "$sep" "$a"; sep=' | '; done >> '${journal()}'\necho >> '${journal()}'\n`,
    );
    chmodSync(join(dossier, 'xdg-open'), 0o755);
    hote = await demarrerHote({ env: { PATH: `${dossier}:${process.env.PATH ?? '/usr/bin:/bin'}` } });
  });
  test.afterEach(async () => {
    await arreterHote(hote);
    rmSync(dossier, { recursive: true, force: true });
  });

  test("WhatsApp s'ouvre avec l'adresse entière en un seul argument ; toute autre adresse est refusée", async ({ page }) => {
    await ouvrirAvecEnveloppes(page, hote.url);
    const r = await page.evaluate(() =>
      (window as unknown as PageAvecEnveloppes).korvalEnveloppes.partagerWhatsApp("Menu du jour ; entrée & dessert 'maison'", ''),
    );
    expect(r.message).toBe("WhatsApp s'est ouvert avec votre message : appuyez sur Envoyer dans WhatsApp.");
    await expect.poll(appels).toEqual([r.url]);
    // No recipient: click-to-chat without a number, the person picks the contact.
    expect(r.url).toBe("https://wa.me/?text=Menu%20du%20jour%20%3B%20entr%C3%A9e%20%26%20dessert%20'maison'");

    const refus = await page.evaluate(() =>
      Promise.all(
        ['https://example.com/', 'HTTPS://wa.me/1', 'https://wa.me.evil/', 'javascript:alert(1)'].map((url) =>
          (window as unknown as { korvalHote: { invoke(c: string, a: object): Promise<unknown> } }).korvalHote
            .invoke('ouvrir_url_externe', { url })
            .then(
              () => 'ouvert',
              (e: unknown) => e,
            ),
        ),
      ),
    );
    expect(refus).toEqual(Array(4).fill("Seule l'ouverture de WhatsApp à votre demande est autorisée."));

    // A name with spaces, quotes and ';' is still one path for the opener.
    const enregistre = await page.evaluate(() =>
      (window as unknown as PageAvecEnveloppes).korvalEnveloppes.enregistrerFichier(
        'Menu; \'rm\' "x".pdf',
        'application/pdf',
        'SGVsbG8=',
        true,
      ),
    );
    expect(enregistre.ok).toBe(true);
    expect(enregistre.chemin).toBe(join(hote.home, 'Documents', 'KORVAL Festivo Pro', 'Menu_ _rm_ _x_.pdf'));
    await expect.poll(appels).toEqual([r.url, enregistre.chemin]);
  });
});
