// What the benchmarks that drive the real host share: the owner's device filled with records in the real interface,
// local sharing started from the team screen, a staff member invited. Loopback only.
import { randomUUID } from 'node:crypto';
import { ecrireTables, semerCompte } from '../../e2e/support/base.mjs';

export const PATRON = { id: 'banc', identifiant: 'patron', nom_affiche: 'patron', nom_complet: 'Patron', role: 'proprietaire' };
export const TABLES = [
  'evenements_devis',
  'menus_production_cuisine',
  'stock_ingredients_materiel',
  'service_salle_livraisons',
  'caisse_encaissements_depenses',
];

/** A record of about the size the record form writes (≈ 700 bytes of JSON). */
export function fiche(table, i) {
  const t = '2026-11-02T09:15:00.000Z';
  return {
    id: randomUUID(),
    op_uuid: randomUUID(),
    version_enregistrement: 1,
    cree_le: t,
    modifie_le: t,
    est_exemple: false,
    est_formation: false,
    numero_evenement: `EVE-2026-${String(i).padStart(4, '0')}`,
    reference: `${table.slice(0, 3).toUpperCase()}-${i}`,
    client_nom: `Famille Mabiala ${i}`,
    telephone_client: '+242 06 555 12 34',
    type_evenement: 'Mariage',
    date_evenement: '14/02/2027',
    lieu_reception: 'Salle des fêtes de Poto-Poto, Brazzaville',
    quantite: 150 + (i % 50),
    prix_unitaire: 15_000,
    montant_verse: 800_000,
    statut: 'Confirmé',
    observations: 'Prévoir un menu végétarien pour 12 invités et une pièce montée.',
  };
}

/** N records of `fiche`, spread evenly over the five module tables. */
export function fichesReparties(n) {
  const parTable = Math.ceil(n / TABLES.length);
  return Object.fromEntries(TABLES.map((t) => [t, Array.from({ length: parTable }, (_, i) => fiche(t, i))]));
}

/** Rows per write: large devices are filled in several page calls rather than one text of tens of megabytes. */
const TRANCHE = 5000;

/**
 * The owner's interface from the host, signed in on a device holding `tables` (by table name), at its home screen.
 * @param {import('@playwright/test').Browser} navigateur
 * @param {{ url: string }} hote
 * @param {Record<string, object[]>} tables
 * @param {() => void} [scriptInitial] run in the page before its own scripts, at each load
 */
export async function ouvrirPrincipal(navigateur, hote, tables, scriptInitial) {
  const page = await navigateur.newPage({ viewport: { width: 1366, height: 900 } });
  if (scriptInitial) await page.addInitScript(scriptInitial);
  await page.goto(hote.url);
  await page
    .getByText('Chargement de KORVAL Festivo Pro...')
    .waitFor({ state: 'detached' })
    .catch(() => undefined);
  await semerCompte(page, PATRON, { parametres: [{ cle: 'structure', valeur: { nomOrganisme: 'Saveurs du Fleuve' } }] });
  for (const [table, lignes] of Object.entries(tables))
    for (let i = 0; i < lignes.length; i += TRANCHE) await ecrireTables(page, { [table]: lignes.slice(i, i + TRANCHE) });
  await page.reload();
  await page.getByTestId('accueil').waitFor({ timeout: 300_000 });
  return page;
}

/** Local sharing started from the team screen; the collaboration server's port. */
export async function demarrerPartage(page) {
  await page.getByRole('navigation', { name: 'Navigation principale' }).getByRole('button', { name: 'Équipe', exact: true }).click();
  await page.getByTestId('btn-toggle-wifi').click();
  await page.getByTestId('badge-serveur-wifi').filter({ hasText: 'Actif' }).waitFor({ timeout: 300_000 });
  return new URL((await page.getByTestId('badge-serveur-wifi').textContent()).replace('Actif · ', '')).port;
}

/** Awa invited from the team screen (identifier "awa", password "initial1", PIN 112233); her invitation code. */
export async function inviterCollaborateur(page) {
  await page.getByTestId('collab-nom').fill('Awa Mbemba');
  await page.getByTestId('collab-id').fill('awa');
  await page.getByTestId('collab-mdp').fill('initial1');
  await page.getByTestId('collab-pin').fill('112233');
  await page.getByTestId('btn-creer-collab').click();
  return page.getByTestId('code-invitation-genere').textContent({ timeout: 30_000 });
}
