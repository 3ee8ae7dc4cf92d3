// Staff browser benchmark: the real host (headless), the owner's interface with N records (default 2,000) in
// Debian's Chromium, sharing started from the team screen; a staff page opened at "traiteur.lan" (mapped to
// loopback, so it is an insecure context and derives with the script fallback) with its CPU slowed 4x by CDP.
//   - join_ms: from the tap on "Valider le code d'invitation" to the first rows of the module list, through the
//     first-access sign-in (four PBKDF2 derivations of 600,000 iterations) and the snapshot;
//   - change_ms: from the Enter that saves a new event on the staff page to the record being in the owner's
//     IndexedDB, ROUNDS times (default 20).
//   - derivations_ms: from that tap to the sign-in request leaving the page, the four derivations alone.
// MODE "sans-travailleurs" removes Worker from the staff page, so it derives on its own (throttled) thread, as a
// browser where no worker starts; CDP cannot throttle dedicated workers (see ralentissement-travailleurs.mjs), so
// by default the derivation workers run at the machine's full speed.
// SAISIE "humaine" types the sign-in fields key by key at a person's pace instead of filling them at once, and
// reports attente_ms: what the person waits, from "Valider le code" to the sign-in form plus from "Se connecter"
// to the first row (the page derives each secret as soon as it is typed, so typing time is not waiting time).
// Loopback only.
//   node bench/collaborateur/mesurer.mjs [N] [ROUNDS] [MODE] [SAISIE]
import { randomUUID } from 'node:crypto';
import { chromium } from '@playwright/test';
import { NOM_BASE, semerCompte } from '../../e2e/support/base.mjs';
import { ARGUMENT_HOTE_LAN, HOTE_LAN, optionsLancement } from '../../e2e/support/chromium.mjs';
import { arreterHote, demarrerHote } from '../../e2e/support/hote.mjs';

const N = Number(process.argv[2] ?? 2000);
const TOURS = Number(process.argv[3] ?? 20);
const MODE = process.argv[4] ?? 'travailleurs';
if (!['travailleurs', 'sans-travailleurs'].includes(MODE)) throw new Error(`Mode inconnu : ${MODE}`);
const SAISIE = process.argv[5] ?? 'instantanee';
if (!['instantanee', 'humaine'].includes(SAISIE)) throw new Error(`Saisie inconnue : ${SAISIE}`);
const TOUCHE_MS = 150;
const REGARD_MS = 800;
const PATRON = { id: 'banc', identifiant: 'patron', nom_affiche: 'patron', nom_complet: 'Patron', role: 'proprietaire' };
const TABLES = [
  'evenements_devis',
  'menus_production_cuisine',
  'stock_ingredients_materiel',
  'service_salle_livraisons',
  'caisse_encaissements_depenses',
];

/** A record of about the size the record form writes (≈ 700 bytes of JSON). */
function fiche(table, i) {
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

const mediane = (v) => {
  const t = [...v].sort((a, b) => a - b);
  return t[Math.floor(t.length / 2)];
};

const [hote, navigateur] = await Promise.all([demarrerHote(), chromium.launch(optionsLancement([ARGUMENT_HOTE_LAN]))]);
try {
  const page = await navigateur.newPage({ viewport: { width: 1366, height: 900 } });
  await page.goto(hote.url);
  await page
    .getByText('Chargement de KORVAL Festivo Pro...')
    .waitFor({ state: 'detached' })
    .catch(() => undefined);
  const parTable = Math.ceil(N / TABLES.length);
  const fiches = Object.fromEntries(TABLES.map((t) => [t, Array.from({ length: parTable }, (_, i) => fiche(t, i))]));
  await semerCompte(page, PATRON, { ...fiches, parametres: [{ cle: 'structure', valeur: { nomOrganisme: 'Saveurs du Fleuve' } }] });
  await page.reload();
  await page.getByTestId('accueil').waitFor();
  await page.getByRole('navigation', { name: 'Navigation principale' }).getByRole('button', { name: 'Équipe', exact: true }).click();
  await page.getByTestId('btn-toggle-wifi').click();
  await page.getByTestId('badge-serveur-wifi').filter({ hasText: 'Actif' }).waitFor();
  const port = new URL((await page.getByTestId('badge-serveur-wifi').textContent()).replace('Actif · ', '')).port;
  await page.getByTestId('collab-nom').fill('Awa Mbemba');
  await page.getByTestId('collab-id').fill('awa');
  await page.getByTestId('collab-mdp').fill('initial1');
  await page.getByTestId('collab-pin').fill('112233');
  await page.getByTestId('btn-creer-collab').click();
  const code = await page.getByTestId('code-invitation-genere').textContent({ timeout: 30_000 });

  const contexte = await navigateur.newContext({ viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true });
  if (MODE === 'sans-travailleurs') await contexte.addInitScript(() => delete globalThis.Worker);
  const tel = await contexte.newPage();
  const travailleurs = [];
  tel.on('worker', (w) => travailleurs.push(w.url()));
  let connexionEnvoyee = 0;
  tel.on('request', (r) => {
    if (r.url().endsWith('/api/wifi/login') && !connexionEnvoyee) connexionEnvoyee = Date.now();
  });
  const cdp = await contexte.newCDPSession(tel);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  await tel.goto(`http://${HOTE_LAN}:${port}/rejoindre-equipe?invite=${code}`);
  await tel.getByTestId('wifi-input-code').waitFor();
  const debutJoin = Date.now();
  await tel.getByTestId('btn-verifier-invitation-wifi').click();
  await tel.getByTestId('wifi-new-pin-confirm').waitFor();
  const attenteCode = Date.now() - debutJoin;
  const champs = [
    ['wifi-login-mdp', 'initial1'],
    ['wifi-login-pin', '112233'],
    ['wifi-new-mdp', 'personnel9'],
    ['wifi-new-mdp-confirm', 'personnel9'],
    ['wifi-new-pin', '654321'],
    ['wifi-new-pin-confirm', '654321'],
  ];
  for (const [id, texte] of champs) {
    if (SAISIE === 'instantanee') await tel.getByTestId(id).fill(texte);
    else {
      await tel.waitForTimeout(REGARD_MS);
      await tel.getByTestId(id).click();
      await tel.getByTestId(id).pressSequentially(texte, { delay: TOUCHE_MS });
    }
  }
  if (SAISIE === 'humaine') await tel.waitForTimeout(REGARD_MS);
  const debutConnexion = Date.now();
  await tel.getByTestId('btn-connexion-collaborateur-wifi').click();
  await tel.getByTestId('acces-module1').click({ timeout: 120_000 });
  await tel.getByTestId('liste-module1').locator('tbody tr[data-id]').first().waitFor({ timeout: 120_000 });
  const fin = Date.now();

  const principalContient = (nom) =>
    page.evaluate(
      async ({ base, nom }) => {
        const db = await new Promise((ok, ko) => {
          const r = indexedDB.open(base);
          r.onsuccess = () => ok(r.result);
          r.onerror = () => ko(r.error);
        });
        const n = await new Promise((ok, ko) => {
          const c = db.transaction('evenements_devis').objectStore('evenements_devis').openCursor();
          let trouve = false;
          c.onsuccess = () => {
            const cur = c.result;
            if (!cur || trouve) return ok(trouve);
            if (cur.value.client_nom === nom) trouve = true;
            cur.continue();
          };
          c.onerror = () => ko(c.error);
        });
        db.close();
        return n;
      },
      { base: NOM_BASE, nom },
    );

  const changements = [];
  for (let i = 0; i < TOURS; i++) {
    const nom = `Banc ${i} ${randomUUID().slice(0, 8)}`;
    await tel.getByTestId('ajouter-module1').click();
    await tel.getByTestId('champ-client_nom').fill(nom);
    for (const [cle, v] of [
      ['telephone_client', '06 555 12 12'],
      ['lieu_reception', 'Salle Maya-Maya'],
      ['quantite', '10'],
      ['prix_unitaire', '100'],
      ['montant_verse', '0'],
    ])
      await tel.getByTestId(`champ-${cle}`).fill(v);
    const debut = Date.now();
    await tel.getByTestId('champ-montant_verse').press('Enter');
    while (!(await principalContient(nom))) await page.waitForTimeout(50);
    changements.push(Date.now() - debut);
    await tel.getByTestId('message-info-module').waitFor();
  }
  console.log(
    JSON.stringify(
      {
        n: N,
        ralentissement_cpu: 4,
        mode: MODE,
        saisie: SAISIE,
        attente_ms: attenteCode + (fin - debutConnexion),
        travailleurs_derivation: travailleurs.filter((u) => u.includes('pbkdf2Travailleur')).length,
        join_ms: fin - debutJoin,
        dont_connexion_a_liste_ms: fin - debutConnexion,
        derivations_ms: connexionEnvoyee - debutConnexion,
        change_ms_mediane: mediane(changements),
        change_ms_max: Math.max(...changements),
        change_ms: changements,
      },
      null,
      2,
    ),
  );
} finally {
  await navigateur.close();
  await arreterHote(hote);
}
