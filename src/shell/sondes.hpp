#pragma once
// Probes that the window runs inside its own page for the test command and the start-up benchmark, whatever web view
// shows it. Each is the body of an async function; what it returns is printed on one line of stdout.
#include <string>
#include <string_view>

namespace korval::shell {

// Test-only (--verification-page): a secure context, crypto.subtle, IndexedDB, the bridge, and the window kept on
// its own origin. Printed as "VERIFICATION <json>".
inline constexpr std::string_view kScriptVerification = R"JS(
const r = { secure: window.isSecureContext, origine: location.origin };
try {
  const h = await crypto.subtle.digest('SHA-256', new TextEncoder().encode('abc'));
  r.subtle = Array.from(new Uint8Array(h)).map(b => b.toString(16).padStart(2, '0')).join('');
} catch (e) { r.subtle = 'echec: ' + e; }
try {
  r.indexedDB = await new Promise((ok, ko) => {
    const q = indexedDB.open('korval-verification', 1);
    q.onupgradeneeded = () => q.result.createObjectStore('t');
    q.onerror = () => ko(q.error);
    q.onsuccess = () => {
      const db = q.result;
      const tx = db.transaction('t', 'readwrite');
      tx.objectStore('t').put('valeur', 'cle');
      tx.oncomplete = () => {
        const lu = db.transaction('t').objectStore('t').get('cle');
        lu.onsuccess = () => { db.close(); ok(lu.result); };
        lu.onerror = () => ko(lu.error);
      };
      tx.onerror = () => ko(tx.error);
    };
  });
} catch (e) { r.indexedDB = 'echec: ' + e; }
try {
  r.pont = await window.korvalHote.invoke('etat_serveur_wifi', {});
} catch (e) { r.pont = 'echec: ' + e; }
try {
  await window.korvalHote.invoke('commande_inexistante', {});
} catch (e) { r.erreurPont = String(e); }
// The window never leaves its origin: a stray location change and a new window are both refused.
location.href = 'https://exemple.invalid/fiche';
await new Promise(ok => setTimeout(ok, 500));
r.apresNavigation = location.origin;
r.nouvelleFenetre = window.open('https://exemple.invalid/') === null ? 'refusee' : 'ouverte';
return JSON.stringify(r);
)JS";

// Test-only (--preparation-fermeture [fiches]): drives the interface as the owner would (account, automatic backups
// switched on with the phrase below, whose first backup it waits for, then the samples typed in after it, and
// `fiches` copies of them spread over the five modules), so that the test can close the window with a backup due.
// Printed as "FERMETURE_PRETE <json>"; the window stays open.
inline constexpr std::string_view kScriptPreparationFermeture = R"JS(
const PHRASE = 'Fermeture Libreville 2026';
const attendre = async (trouver, quoi, ms = 120000) => {
  const limite = performance.now() + ms;
  for (;;) {
    const r = trouver();
    if (r) return r;
    if (performance.now() > limite) throw new Error('attendu en vain : ' + quoi);
    await new Promise(ok => setTimeout(ok, 100));
  }
};
const element = id => document.querySelector(`[data-testid="${id}"]`);
const pret = id => attendre(() => { const e = element(id); return e && !e.disabled ? e : null; }, id);
// React reads the value through the element's own setter, as typing sets it.
const saisir = (e, v) => {
  Object.getOwnPropertyDescriptor(Object.getPrototypeOf(e), 'value').set.call(e, v);
  e.dispatchEvent(new Event('input', { bubbles: true }));
};
saisir(await pret('champ-pin'), '123456');
(await pret('bouton-creer-proprietaire')).click();
await pret('accueil');
(await pret('bouton-parametres')).click();
saisir(await pret('input-phrase-auto'), PHRASE);
saisir(await pret('input-confirmation-auto'), PHRASE);
(await pret('btn-activer-auto')).click();
await attendre(() => /Sauvegarde automatique écrite/.test(element('message-parametres')?.textContent ?? ''), 'première sauvegarde');
const navigation = await attendre(() => document.querySelector('nav[aria-label="Navigation principale"]'), 'navigation');
[...navigation.querySelectorAll('button')].find(b => b.textContent.trim() === 'Accueil').click();
(await pret('charger-exemples-accueil')).click();
await attendre(() => element('total-enregistrements')?.textContent.trim() === '15', 'exemples');
if (fiches > 0) {
  const tables = ['evenements_devis', 'menus_production_cuisine', 'stock_ingredients_materiel',
    'service_salle_livraisons', 'caisse_encaissements_depenses'];
  const db = await new Promise((ok, ko) => {
    const r = indexedDB.open('korval_com_korval_festivo');
    r.onsuccess = () => ok(r.result);
    r.onerror = () => ko(r.error);
  });
  const modeles = await Promise.all(tables.map(t => new Promise((ok, ko) => {
    const r = db.transaction(t).objectStore(t).getAll();
    r.onsuccess = () => ok(r.result);
    r.onerror = () => ko(r.error);
  })));
  await new Promise((ok, ko) => {
    const tx = db.transaction([...tables, 'meta'], 'readwrite');
    tables.forEach((t, k) => {
      for (let i = 0; i < Math.ceil(fiches / tables.length); i++)
        tx.objectStore(t).put({ ...modeles[k][i % modeles[k].length], id: `fermeture-${t}-${i}`, op_uuid: `op-fermeture-${t}-${i}` });
      // Written past the interface: the counts it keeps for these tables no longer hold, it counts them again.
      tx.objectStore('meta').delete(`comptage:${t}`);
    });
    tx.oncomplete = ok;
    tx.onerror = () => ko(tx.error);
  });
  db.close();
}
return JSON.stringify({ phrase: PHRASE, fiches });
)JS";

// Test-only (--essai-enregistrements): the owner's records saved through the interface's own form, for a driver that
// kills the window at any moment and checks that every save the interface announced is still there afterwards.
// kAidesEssai goes before each of the two scripts that drive the page.
inline constexpr std::string_view kAidesEssai = R"JS(
const el = (id) => document.querySelector(`[data-testid="${id}"]`);
const pause = (ms = 50) => new Promise((ok) => setTimeout(ok, ms));
// What the page shows when a wait ends without the expected face: the driver prints it with the failure.
const visible = () => [...document.querySelectorAll('[role="alert"], [role="status"], h1, h2')]
  .map((n) => n.textContent.trim()).filter(Boolean).join(' | ').slice(0, 400);
const attendre = async (quoi, test, ms = 120000) => {
  const fin = performance.now() + ms;
  for (;;) {
    const v = test();
    if (v) return v;
    if (performance.now() > fin) throw new Error(`${quoi} : délai dépassé (${visible()})`);
    await pause();
  }
};
// As typing does: the element's own value setter, so that React sees the change, then the events it listens to.
const saisir = (champ, valeur) => {
  const proto = Object.getPrototypeOf(champ);
  Object.getOwnPropertyDescriptor(proto, 'value').set.call(champ, valeur);
  champ.dispatchEvent(new Event('input', { bubbles: true }));
  champ.dispatchEvent(new Event('change', { bubbles: true }));
};
)JS";

// The owner's account is created on a fresh profile, else signed in with its PIN; then the events' list is opened.
inline constexpr std::string_view kScriptPreparationEssai = R"JS(
const PIN = '246810';
const ecran = await attendre('écran de départ',
  () => el('ecran-installation') || el('ecran-connexion') || el('accueil'));
if (ecran.dataset.testid === 'ecran-installation') {
  saisir(el('champ-pin'), PIN);
  await pause();
  el('bouton-creer-proprietaire').click();
} else if (ecran.dataset.testid === 'ecran-connexion') {
  const compte = el('login-identifiant');
  if (compte instanceof HTMLInputElement && compte.value === '') saisir(compte, 'proprietaire');
  saisir(el('login-pin'), PIN);
  await pause();
  el('bouton-deverrouiller').click();
}
await attendre('accueil', () => el('accueil'));
el('acces-module1').click();
await attendre('liste des événements', () => el('ajouter-module1'));
return 'pret';
)JS";

// One event saved through the record form, as the owner types it; resolves once the page has said it is saved.
// `nom` (the client's name) tells the records apart.
inline constexpr std::string_view kScriptEnregistrementEssai = R"JS(
const succes = 'Enregistrement créé avec succès.';
const ancien = el('message-info-module');
if (ancien) ancien.querySelector('button').click();
(await attendre('bouton Ajouter', () => el('ajouter-module1'))).click();
await attendre('formulaire', () => el('champ-client_nom'));
for (const [cle, valeur] of [['client_nom', nom], ['telephone_client', '+242 06 111 22 33'],
    ['lieu_reception', 'Salle des essais'], ['quantite', '10'], ['prix_unitaire', '1000'], ['montant_verse', '0']])
  saisir(el(`champ-${cle}`), valeur);
await pause();
el('bouton-enregistrer').click();
await attendre('enregistrement',
  () => !el('champ-client_nom') && el('message-info-module')?.textContent.includes(succes));
return nom;
)JS";

// What the profile holds, read with the bare IndexedDB API: each event's client name, and whether the journal entry
// written in the same transaction is there too. "base": false when the database does not exist yet.
inline constexpr std::string_view kScriptLectureEssai = R"JS(
const NOM = 'korval_com_korval_festivo';
if (!(await indexedDB.databases()).some((b) => b.name === NOM)) return JSON.stringify({ base: false, fiches: [] });
const db = await new Promise((ok, ko) => {
  const r = indexedDB.open(NOM);
  r.onsuccess = () => ok(r.result);
  r.onerror = () => ko(r.error);
});
const tout = (table) => new Promise((ok, ko) => {
  const g = db.transaction(table).objectStore(table).getAll();
  g.onsuccess = () => ok(g.result);
  g.onerror = () => ko(g.error);
});
const fiches = await tout('evenements_devis');
const cibles = new Set((await tout('journal')).map((e) => e.cible));
db.close();
const lues = fiches.map((f) => ({ nom: f.client_nom, journal: cibles.has(`evenements_devis:${f.id}`) }));
return JSON.stringify({ base: true, fiches: lues });
)JS";

// First paint: two animation frames after load, whatever the page shows (the loading face at first). Usable face:
// two frames after the root shows something other than the loading face. Times in ms from navigation start.
inline constexpr std::string_view kScriptMesure = R"JS(
const image = () => new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r)));
await image();
const peinture = performance.now();
const limite = peinture + 30000;
while (performance.now() < limite) {
  const racine = document.getElementById('root');
  if (racine && racine.firstElementChild && !document.querySelector('.korval-chargement')) break;
  await new Promise(r => requestAnimationFrame(r));
}
await image();
const n = performance.getEntriesByType('navigation')[0];
// The page's own marks (korval-*) place its steps between the loading face and the usable one.
const marques = Object.fromEntries(performance.getEntriesByType('mark')
  .filter(m => m.name.startsWith('korval-')).map(m => [m.name.slice(7), Math.round(m.startTime)]));
return JSON.stringify({dcl: Math.round(n.domContentLoadedEventEnd), load: Math.round(n.loadEventEnd),
  peinture: Math.round(peinture), face: Math.round(performance.now()), marques, fin: performance.now()});
)JS";

// The line printed for kScriptMesure's result: `detail` is what the page returned, `totalMs` the process time from
// its start until that result came back, `gpu` whether the view composites on the GPU.
std::string ligneMesurePeinture(std::string_view detail, double totalMs, bool gpu);

}  // namespace korval::shell
