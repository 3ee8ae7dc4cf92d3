// Helpers for the staff-browser suites: the owner shares and invites from the team screen; staff pages are opened
// at "traiteur.lan", mapped to loopback by the browser's resolver, so they run as a phone does on the LAN: plain
// HTTP from a non-loopback name, not a secure context.
import type { BrowserContext, Page } from '@playwright/test';
import { ouvrirEquipe } from './echanges';
import { expect } from './hote';
import { ARGUMENT_HOTE_LAN, HOTE_LAN, optionsLancement } from './support/chromium.mjs';

export const LANCEMENT_LAN = optionsLancement([ARGUMENT_HOTE_LAN]);

export const adresseLan = (port: string, chemin = '/') => `http://${HOTE_LAN}:${port}${chemin}`;

/** Starts sharing from the team screen; the server's port, whatever it got. */
export async function demarrerPartage(page: Page): Promise<string> {
  await ouvrirEquipe(page);
  await page.getByTestId('btn-toggle-wifi').click();
  const badge = page.getByTestId('badge-serveur-wifi');
  await expect(badge).toHaveText(/^Actif · http:\/\/[\d.]+:\d+$/);
  return new URL((await badge.textContent())!.replace('Actif · ', '')).port;
}

export interface Invite {
  nom: string;
  identifiant: string;
  mdp: string;
  pin: string;
  role?: string;
}

/** Creates the account with its 15-minute invitation; the six-digit code (a new one, not `precedent` still shown). */
export async function inviter(page: Page, i: Invite, precedent?: string): Promise<string> {
  await page.getByTestId('collab-nom').fill(i.nom);
  await page.getByTestId('collab-id').fill(i.identifiant);
  await page.getByTestId('collab-mdp').fill(i.mdp);
  await page.getByTestId('collab-pin').fill(i.pin);
  if (i.role) await page.getByTestId('collab-role').selectOption(i.role);
  await page.getByTestId('btn-creer-collab').click();
  const code = page.getByTestId('code-invitation-genere');
  if (precedent) await expect(code).not.toHaveText(precedent, { timeout: 20_000 });
  await expect(code).toHaveText(/^\d{6}$/, { timeout: 20_000 });
  return (await code.textContent())!;
}

/** First access from the invitation link: code, initial secrets, then the personal ones. */
export async function rejoindre(collegue: Page, port: string, code: string, i: Invite, nouveaux: { mdp: string; pin: string }) {
  await collegue.goto(adresseLan(port, `/rejoindre-equipe?invite=${code}`));
  await expect(collegue.getByTestId('wifi-input-code')).toHaveValue(code);
  await premierAcces(collegue, code, i, nouveaux);
}

/** The same first access typed on the join screen already shown, without loading the page again. */
export async function premierAcces(collegue: Page, code: string, i: Invite, nouveaux: { mdp: string; pin: string }) {
  await collegue.getByTestId('onglet-rejoindre-invite').click();
  await collegue.getByTestId('wifi-input-code').fill(code);
  await collegue.getByTestId('btn-verifier-invitation-wifi').click();
  await expect(collegue.getByTestId('form-connexion-collaborateur')).toBeVisible();
  await collegue.getByTestId('wifi-login-mdp').fill(i.mdp);
  await collegue.getByTestId('wifi-login-pin').fill(i.pin);
  await collegue.getByTestId('wifi-new-mdp').fill(nouveaux.mdp);
  await collegue.getByTestId('wifi-new-mdp-confirm').fill(nouveaux.mdp);
  await collegue.getByTestId('wifi-new-pin').fill(nouveaux.pin);
  await collegue.getByTestId('wifi-new-pin-confirm').fill(nouveaux.pin);
  await collegue.getByTestId('btn-connexion-collaborateur-wifi').click();
  await expect(collegue.getByTestId('banniere-wifi-secondaire')).toBeVisible({ timeout: 30_000 });
}

/** Direct sign-in with personal secrets, from the server's root address. */
export async function connecterDirect(collegue: Page, port: string, identifiant: string, mdp: string, pin: string) {
  await collegue.goto(adresseLan(port));
  await connexionDirecte(collegue, identifiant, mdp, pin);
}

/** The same sign-in typed on the join screen already shown, without loading the page again. */
export async function connexionDirecte(collegue: Page, identifiant: string, mdp: string, pin: string) {
  await collegue.getByTestId('onglet-connexion-directe').click();
  await collegue.getByTestId('wifi-login-identifiant').fill(identifiant);
  await collegue.getByTestId('wifi-login-mdp').fill(mdp);
  await collegue.getByTestId('wifi-login-pin').fill(pin);
  await collegue.getByTestId('btn-connexion-collaborateur-wifi').click();
  await expect(collegue.getByTestId('banniere-wifi-secondaire')).toBeVisible({ timeout: 30_000 });
}

/** Cuts this browser off the principal's server, as a Wi-Fi drop does; `retablir` undoes it. */
export async function couper(contexte: BrowserContext): Promise<() => Promise<void>> {
  const bloquer = (r: { abort(): Promise<void> }) => r.abort();
  await contexte.route('**/api/wifi/**', bloquer);
  return () => contexte.unroute('**/api/wifi/**', bloquer);
}

/** A new event typed in the collaborator's workspace (module 1 open), saved with Enter. */
export async function saisirEvenement(page: Page, client: string): Promise<void> {
  await page.getByTestId('ajouter-module1').click();
  await page.getByTestId('champ-client_nom').fill(client);
  for (const [cle, v] of [
    ['telephone_client', '06 555 12 12'],
    ['lieu_reception', 'Salle Maya-Maya'],
    ['quantite', '10'],
    ['prix_unitaire', '100'],
    ['montant_verse', '0'],
  ])
    await page.getByTestId(`champ-${cle}`).fill(v);
  await page.getByTestId('champ-montant_verse').press('Enter');
}

export interface MutationStockee {
  op_uuid: string;
  type: string;
  record?: { client_nom?: string };
  id?: string;
}

/** Every offline queue this browser holds, one per account that left changes, oldest entry first in each. */
export const filesStockees = (page: Page) =>
  page.evaluate(() => {
    const files: Record<string, { auteur: { id: string; nom: string }; file: MutationStockee[] }> = {};
    for (let i = 0; i < localStorage.length; i++) {
      const cle = localStorage.key(i)!;
      if (cle.startsWith('korval-wifi-offline-queue:'))
        files[cle.slice('korval-wifi-offline-queue:'.length)] = JSON.parse(localStorage.getItem(cle)!);
    }
    return files;
  });

/** The queued changes of this browser, whichever account left them. */
export const fileStockee = async (page: Page): Promise<MutationStockee[]> =>
  Object.values(await filesStockees(page)).flatMap((f) => f.file);

/** Puts changes in an account's queue on this browser, as that account would have left them. */
export const deposerFile = (page: Page, auteur: { id: string; nom: string }, file: Record<string, unknown>[]) =>
  page.evaluate(([auteur, file]) => localStorage.setItem(`korval-wifi-offline-queue:${auteur.id}`, JSON.stringify({ auteur, file })), [
    auteur,
    file,
  ] as const);
