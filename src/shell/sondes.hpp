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
    const tx = db.transaction(tables, 'readwrite');
    tables.forEach((t, k) => {
      for (let i = 0; i < Math.ceil(fiches / tables.length); i++)
        tx.objectStore(t).put({ ...modeles[k][i % modeles[k].length], id: `fermeture-${t}-${i}`, op_uuid: `op-fermeture-${t}-${i}` });
    });
    tx.oncomplete = ok;
    tx.onerror = () => ko(tx.error);
  });
  db.close();
}
return JSON.stringify({ phrase: PHRASE, fiches });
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
return JSON.stringify({dcl: Math.round(n.domContentLoadedEventEnd), load: Math.round(n.loadEventEnd),
  peinture: Math.round(peinture), face: Math.round(performance.now()), fin: performance.now()});
)JS";

// The line printed for kScriptMesure's result: `detail` is what the page returned, `totalMs` the process time from
// its start until that result came back, `gpu` whether the view composites on the GPU.
std::string ligneMesurePeinture(std::string_view detail, double totalMs, bool gpu);

}  // namespace korval::shell
