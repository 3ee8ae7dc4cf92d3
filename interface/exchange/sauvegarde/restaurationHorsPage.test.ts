import Dexie from 'dexie';
import { beforeEach, describe, expect, it } from 'vitest';
import { TABLES_MODULES } from '../../data/modules/index';
import { NOM_BASE, base, fermerBase, lireMeta, lireTable } from '../../data/store/base';
import { exporterSauvegarde, MESSAGE_RESTAURATION_IMPOSSIBLE, restaurerDepuisFichier } from './actions';
import { CLE_MARQUE_RESTAURATION } from './restaurationFichier';
import { restaurerHorsPage, type TravailleurRestauration } from './restaurationHorsPage';
import { recepteurRestauration, type DemandeRestauration, type MessageRestauration } from './travailleurRestauration';

const [T1, T2] = TABLES_MODULES;
const tout = async () => Object.fromEntries(await Promise.all(TABLES_MODULES.map(async (t) => [t, await lireTable(t)])));

beforeEach(async () => {
  fermerBase();
  await Dexie.delete(NOM_BASE);
});

/** A thread standing in for the worker: the real receiver, messages delivered a turn later as a worker's are. */
function travailleur(options: { lireMarque?: () => Promise<unknown>; planterApresDemarrage?: boolean } = {}) {
  const recus: DemandeRestauration[] = [];
  const livrer = (m: MessageRestauration) => setTimeout(() => w.onmessage?.({ data: m } as MessageEvent<MessageRestauration>));
  const recevoir = recepteurRestauration(livrer, options.lireMarque);
  const w: TravailleurRestauration = {
    onmessage: null,
    onerror: null,
    onmessageerror: null,
    postMessage(d) {
      recus.push(d);
      if (options.planterApresDemarrage) setTimeout(() => w.onerror?.({ preventDefault() {} } as ErrorEvent));
      else recevoir(d);
    },
    terminate() {},
  };
  const lancer = () => {
    livrer({ pret: true });
    return w;
  };
  return { lancer, recus };
}

async function fichier() {
  await base()
    .table(T1)
    .bulkPut(Array.from({ length: 50 }, (_, i) => ({ id: `f${i}`, client_nom: `Mariage n° ${i}`, montant_total: i * 1000 })));
  await base().table(T2).put({ id: 's1', designation: 'Saka-saka' });
  let b64 = '';
  await exporterSauvegarde({ nomOrganisme: 'Saveurs du Kouilou' }, 'secret-123', undefined, {
    enregistrer: async (nom, _t, contenu) => {
      b64 = contenu;
      return { ok: true, message: nom, chemin: nom };
    },
    iterations: 1000,
  });
  return Buffer.from(b64, 'base64').toString('utf8');
}

describe('restore in its own thread', () => {
  it('the worker that sees the page database restores from the slices it received', async () => {
    const texte = await fichier();
    const avant = await tout();
    await base().table(T1).clear();
    await base().table(T2).put({ id: 's2', designation: 'Créée après' });
    const t = travailleur();
    const etapes: string[] = [];
    const r = await restaurerHorsPage(texte, 'secret-123', 'awa', (e) => etapes.push(e), {
      lancer: t.lancer,
      caracteresParMorceau: 10_000,
    });
    expect(r).toMatchObject({ ok: true, ecran: 'Sauvegarde restaurée : 5 module(s), 51 fiche(s).' });
    expect(await tout()).toEqual(avant);
    expect(etapes).toEqual(['lecture', 'dechiffrement', 'restauration']);
    expect(t.recus.filter((d) => 'morceau' in d)).toHaveLength(Math.ceil(texte.length / 10_000));
    expect(await lireMeta(CLE_MARQUE_RESTAURATION)).toBeUndefined();
  });

  it('a worker that sees another database changes nothing, and the window restores in the page', async () => {
    const texte = await fichier();
    const avant = await tout();
    await base().table(T1).clear();
    const apres = await tout();
    const autre = () => travailleur({ lireMarque: async () => undefined });
    expect(await restaurerHorsPage(texte, 'secret-123', 'awa', () => undefined, { lancer: autre().lancer })).toBeNull();
    expect(await tout()).toEqual(apres);
    expect(await restaurerDepuisFichier(texte, 'secret-123', 'awa', undefined, autre().lancer)).toMatchObject({ ok: true });
    expect(await tout()).toEqual(avant);
    expect(await lireMeta(CLE_MARQUE_RESTAURATION)).toBeUndefined();
  });

  it('a worker lost after it started gives the failure sentence and is not run again in the page', async () => {
    const texte = await fichier();
    await base().table(T1).clear();
    const avant = await tout();
    const t = travailleur({ planterApresDemarrage: true });
    expect(await restaurerDepuisFichier(texte, 'secret-123', 'awa', undefined, t.lancer)).toEqual({
      ok: false,
      fenetre: MESSAGE_RESTAURATION_IMPOSSIBLE,
    });
    expect(await tout()).toEqual(avant);
    expect(await lireMeta(CLE_MARQUE_RESTAURATION)).toBeUndefined();
  });
});
