// Runs inside Chromium: the real record workspace over the real store holding N events, driven by mesurer.mjs
// through window.__banc. Times run from the user's input to the first animation frame after it (the repaint).
import Dexie from 'dexie';
import { flushSync } from 'react-dom';
import { createRoot } from 'react-dom/client';
import { module1 } from '../../interface/data/modules/evenements.ts';
import { base, fermerBase, NOM_BASE } from '../../interface/data/store/base.ts';
import { recalculer } from '../../interface/data/modele/valeurs.ts';
import { EspaceModule } from '../../interface/workspace/EspaceModule.tsx';
import '../../interface/kit/styles/base.css';

const STATUTS = module1.champs.find((c) => c.cle === 'statut')!.options!;
const CLIENTS = ['Famille Aubry', 'Société Orbis', 'M. & Mme Castel', 'Ambassade du Nord', 'Église Saint-Pierre', 'Comité Événements'];

const image = () => new Promise<void>((ok) => requestAnimationFrame(() => setTimeout(ok, 0)));
const p95 = (v: number[]) => [...v].sort((a, b) => a - b)[Math.min(v.length - 1, Math.ceil(v.length * 0.95) - 1)];
const mediane = (v: number[]) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];

async function remplir(n: number) {
  fermerBase();
  await Dexie.delete(NOM_BASE);
  const maintenant = Date.now();
  const fiches = Array.from({ length: n }, (_, i) => ({
    ...recalculer(module1, {
      ...module1.exemples[i % 3],
      numero_evenement: `EVE-2026-${String(i).padStart(5, '0')}`,
      client_nom: `${CLIENTS[i % CLIENTS.length]} ${i}`,
      date_evenement: `${String((i % 28) + 1).padStart(2, '0')}/${String((i % 12) + 1).padStart(2, '0')}/${2020 + (i % 9)}`,
      quantite: 20 + (i % 300),
      statut: STATUTS[i % STATUTS.length],
    }),
    id: `banc-${i}`,
    op_uuid: `op-${i}`,
    version_enregistrement: 1,
    cree_le: new Date(maintenant - i * 1000).toISOString(),
    modifie_le: new Date(maintenant - i * 1000).toISOString(),
    est_exemple: false,
    est_formation: false,
  }));
  await base().table(module1.table).bulkPut(fiches);
}

function saisir(champ: HTMLInputElement, valeur: string) {
  const setter = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!;
  setter.call(champ, valeur);
  champ.dispatchEvent(new Event('input', { bubbles: true }));
}

async function lancer(n: number, requete: string) {
  await remplir(n);
  const conteneur = document.getElementById('root')!;
  const ouvertures: number[] = [];
  const frappes: number[] = [];
  const rendus: number[] = [];
  for (let essai = 0; essai < 3; essai++) {
    const racine = createRoot(conteneur);
    const t0 = performance.now();
    flushSync(() =>
      racine.render(
        <EspaceModule
          definition={module1}
          utilisateur="banc"
          role="proprietaire"
          devise="FCFA"
          structure={{ nomOrganisme: 'Banc' }}
          formation={false}
        />,
      ),
    );
    while (!conteneur.querySelector('[data-testid="liste-module1"] tbody tr')) await new Promise((ok) => setTimeout(ok, 1));
    await image();
    ouvertures.push(performance.now() - t0);
    const champ = conteneur.querySelector<HTMLInputElement>('[data-testid="recherche-module1"]')!;
    for (let i = 1; i <= requete.length; i++) {
      const t = performance.now();
      saisir(champ, requete.slice(0, i));
      rendus.push(performance.now() - t);
      await image();
      frappes.push(performance.now() - t);
    }
    for (let i = requete.length - 1; i >= 0; i--) {
      const t = performance.now();
      saisir(champ, requete.slice(0, i));
      rendus.push(performance.now() - t);
      await image();
      frappes.push(performance.now() - t);
    }
    racine.unmount();
  }
  return {
    n,
    requete,
    ouverture_ms_mediane: Math.round(mediane(ouvertures)),
    frappe_ms_mediane: Math.round(mediane(frappes)),
    frappe_ms_p95: Math.round(p95(frappes)),
    frappe_ms_max: Math.round(Math.max(...frappes)),
    rendu_react_ms_p95: Math.round(p95(rendus)),
    frappes: frappes.length,
    detail: frappes.map(Math.round),
  };
}

(window as unknown as { __banc: unknown }).__banc = { lancer };
