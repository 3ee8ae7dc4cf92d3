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
// Loopback only. The command is mesurer.mjs; the scale benchmark calls mesurerCollaborateur with its own records.
import { randomUUID } from 'node:crypto';
import { chromium } from '@playwright/test';
import { NOM_BASE } from '../../e2e/support/base.mjs';
import { ARGUMENT_HOTE_LAN, HOTE_LAN, optionsLancement } from '../../e2e/support/chromium.mjs';
import { arreterHote, demarrerHote } from '../../e2e/support/hote.mjs';
import { demarrerPartage, fichesReparties, inviterCollaborateur, ouvrirPrincipal } from '../commun/principal.mjs';

const TOUCHE_MS = 150;
const REGARD_MS = 800;
const mediane = (v) => {
  const t = [...v].sort((a, b) => a - b);
  return t[Math.floor(t.length / 2)];
};

export const MODES = ['travailleurs', 'sans-travailleurs'];
export const SAISIES = ['instantanee', 'humaine'];

/**
 * The figures of one run over `tables` (by table name; by default N records of ≈ 700 bytes spread evenly over the
 * five module tables); `tours` saved changes are timed to the owner's database.
 * @param {{ n: number, tours?: number, mode?: string, saisie?: string, tables?: Record<string, object[]> }} options
 */
export async function mesurerCollaborateur({
  n: N,
  tours: TOURS = 20,
  mode: MODE = 'travailleurs',
  saisie: SAISIE = 'instantanee',
  tables = fichesReparties(N),
}) {
  if (!MODES.includes(MODE)) throw new Error(`Mode inconnu : ${MODE}`);
  if (!SAISIES.includes(SAISIE)) throw new Error(`Saisie inconnue : ${SAISIE}`);
  const [hote, navigateur] = await Promise.all([demarrerHote(), chromium.launch(optionsLancement([ARGUMENT_HOTE_LAN]))]);
  try {
    const page = await ouvrirPrincipal(navigateur, hote, tables);
    const port = await demarrerPartage(page);
    const code = await inviterCollaborateur(page);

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
    await tel.getByTestId('acces-module1').click({ timeout: 600_000 });
    await tel.getByTestId('liste-module1').locator('tbody tr[data-id]').first().waitFor({ timeout: 600_000 });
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
    return {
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
    };
  } finally {
    await navigateur.close();
    await arreterHote(hote);
  }
}
