import Dexie from 'dexie';
import { beforeEach, describe, expect, it } from 'vitest';
import { TABLES_MODULES } from '../../data/modules/index';
import { NOM_BASE, base, fermerBase, lireMeta, lireTable } from '../../data/store/base';
import {
  exporterSauvegarde,
  MESSAGE_RESTAURATION_ANNULEE,
  MESSAGE_RESTAURATION_IMPOSSIBLE,
  MESSAGE_RESTAURATION_MUETTE,
  restaurerDepuisFichier,
} from './actions';
import { messageLectureImpossible, MESSAGE_RESTAURATION_DEJA_FAITE } from './issues';
import { CLE_MARQUE_RESTAURATION, restaurerSource } from './restaurationFichier';
import { restaurerHorsPage, type TravailleurRestauration } from './restaurationHorsPage';
import { ErreurLecture, sourceTexte } from './source';
import { recepteurRestauration, type DemandeRestauration, type MessageRestauration } from './travailleurRestauration';

const [T1, T2] = TABLES_MODULES;
const tout = async () => Object.fromEntries(await Promise.all(TABLES_MODULES.map(async (t) => [t, await lireTable(t)])));

beforeEach(async () => {
  fermerBase();
  await Dexie.delete(NOM_BASE);
});

/** A thread standing in for the worker: the real receiver, messages delivered a turn later as a worker's are. */
function travailleur(
  options: {
    lireMarque?: () => Promise<unknown>;
    planterApresDemarrage?: boolean;
    /** `tout`: the thread stops running once started; `issue`: it dies after writing, before it reports. */
    muet?: 'tout' | 'issue';
  } = {},
) {
  const recus: DemandeRestauration[] = [];
  const livrer = (m: MessageRestauration) => {
    if (options.muet === 'issue' && 'issue' in m) {
      clearInterval(battements);
      return;
    }
    setTimeout(() => w.onmessage?.({ data: m } as MessageEvent<MessageRestauration>));
  };
  const recevoir = recepteurRestauration(livrer, options.lireMarque);
  const w: TravailleurRestauration = {
    onmessage: null,
    onerror: null,
    onmessageerror: null,
    postMessage(envoye, transfert = []) {
      // Handed over as a real worker takes it: the sender's transferred buffers are detached.
      const d = structuredClone(envoye, { transfer: transfert });
      recus.push(d);
      if (options.planterApresDemarrage) setTimeout(() => w.onerror?.({ preventDefault() {} } as ErrorEvent));
      else if (options.muet !== 'tout') recevoir(d);
    },
    terminate() {
      clearInterval(battements);
    },
  };
  let battements: ReturnType<typeof setInterval> | undefined;
  const lancer = () => {
    livrer({ pret: true });
    // A running thread beats as the real one does; a stopped one says nothing at all.
    if (options.muet !== 'tout') battements = setInterval(() => livrer({ battement: true }), 100);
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
  });
  return sourceTexte(Buffer.from(b64, 'base64').toString('utf8'));
}

// Every restored file takes a derivation of 600,000 iterations, a second or more each on a loaded machine.
describe('restore in its own thread', { timeout: 30_000 }, () => {
  it('the worker that sees the page database restores from the slices it received', async () => {
    const source = await fichier();
    const avant = await tout();
    await base().table(T1).clear();
    await base().table(T2).put({ id: 's2', designation: 'Créée après' });
    const t = travailleur();
    const etapes: [string, number | undefined][] = [];
    const r = await restaurerHorsPage(source, 'secret-123', 'awa', (e, part) => etapes.push([e, part]), {
      lancer: t.lancer,
      octetsParMorceau: 10_000,
    });
    expect(r).toMatchObject({ ok: true, ecran: 'Sauvegarde restaurée : 5 module(s), 51 fiche(s).' });
    expect(await tout()).toEqual(avant);
    // Each step once, the file's reading then the records' writing counted up to the whole.
    expect([...new Set(etapes.map(([e]) => e))]).toEqual(['lecture', 'dechiffrement', 'restauration']);
    const parts = (etape: string) => etapes.filter(([e, p]) => e === etape && p !== undefined).map(([, p]) => p!);
    for (const etape of ['lecture', 'restauration']) {
      const p = parts(etape);
      expect(p.length).toBeGreaterThan(0);
      expect(p).toEqual([...p].sort((a, b) => a - b));
      expect(p.at(-1)).toBe(1);
    }
    expect(t.recus.filter((d) => 'morceau' in d)).toHaveLength(Math.ceil(source.taille! / 10_000));
    expect(await lireMeta(CLE_MARQUE_RESTAURATION)).toBeUndefined();
  });

  it('a worker that sees another database changes nothing, and the window restores in the page', async () => {
    const source = await fichier();
    const avant = await tout();
    await base().table(T1).clear();
    const apres = await tout();
    const autre = () => travailleur({ lireMarque: async () => undefined });
    expect(await restaurerHorsPage(source, 'secret-123', 'awa', () => undefined, { lancer: autre().lancer })).toBeNull();
    expect(await tout()).toEqual(apres);
    expect(await restaurerDepuisFichier(source, 'secret-123', 'awa', undefined, autre().lancer)).toMatchObject({ ok: true });
    expect(await tout()).toEqual(avant);
    expect(await lireMeta(CLE_MARQUE_RESTAURATION)).toBeUndefined();
  });

  it('a worker lost after it started gives the failure sentence and is not run again in the page', async () => {
    const source = await fichier();
    await base().table(T1).clear();
    const avant = await tout();
    const t = travailleur({ planterApresDemarrage: true });
    expect(await restaurerDepuisFichier(source, 'secret-123', 'awa', undefined, t.lancer)).toEqual({
      ok: false,
      fenetre: MESSAGE_RESTAURATION_IMPOSSIBLE,
    });
    expect(await tout()).toEqual(avant);
    expect(await lireMeta(CLE_MARQUE_RESTAURATION)).toBeUndefined();
  });

  it('a file that cannot be read to its end changes nothing and says why, in the thread or in the page', async () => {
    const source = await fichier();
    await base().table(T1).clear();
    const avant = await tout();
    const retiree = (apres: number) => ({
      lire: async (debut: number, longueur: number) => {
        if (debut >= apres) throw new ErreurLecture('clé USB retirée');
        return source.lire(debut, longueur);
      },
    });
    const attendu = { ok: false, fenetre: messageLectureImpossible('clé USB retirée') };
    const t = travailleur();
    expect(
      await restaurerHorsPage(retiree(20_000), 'secret-123', 'awa', () => undefined, { lancer: t.lancer, octetsParMorceau: 10_000 }),
    ).toEqual(attendu);
    expect(t.recus.filter((d) => 'morceau' in d)).toHaveLength(2);
    expect(await restaurerSource(retiree(0), 'secret-123', 'awa', () => undefined)).toEqual(attendu);
    expect(await tout()).toEqual(avant);
    expect(await lireMeta(CLE_MARQUE_RESTAURATION)).toBeUndefined();
  });

  it('a worker that falls silent is given up, and the window says whether the data was written', async () => {
    const source = await fichier();
    const attendu = await tout();
    await base().table(T1).clear();
    const avant = await tout();
    const silence = { delaiSilence: 1000 };

    const muet = travailleur({ muet: 'tout' });
    expect(await restaurerHorsPage(source, 'secret-123', 'awa', () => undefined, { lancer: muet.lancer, ...silence })).toEqual({
      ok: false,
      fenetre: MESSAGE_RESTAURATION_MUETTE,
    });
    expect(await tout()).toEqual(avant);
    expect(await lireMeta(CLE_MARQUE_RESTAURATION)).toBeUndefined();

    // Dead between its commit and its report (its beats stop with it): the restore stands, the profile comes back.
    const tardif = travailleur({ muet: 'issue' });
    expect(await restaurerHorsPage(source, 'secret-123', 'awa', () => undefined, { lancer: tardif.lancer, ...silence })).toEqual({
      ok: true,
      ecran: MESSAGE_RESTAURATION_DEJA_FAITE,
      restauration: { tablesRestaurees: 0, lignesRestaurees: 0, structure: { nomOrganisme: 'Saveurs du Kouilou' } },
    });
    expect(await tout()).toEqual(attendu);
  });

  it('a cancelled restore ends the thread, or stops the page between batches, and changes nothing', async () => {
    const source = await fichier();
    await base().table(T1).clear();
    const avant = await tout();

    const arret = new AbortController();
    const muet = travailleur({ muet: 'tout' });
    const enCours = restaurerHorsPage(source, 'secret-123', 'awa', () => undefined, { lancer: muet.lancer, signal: arret.signal });
    await new Promise((ok) => setTimeout(ok, 50));
    arret.abort();
    expect(await enCours).toEqual({ ok: true, ecran: MESSAGE_RESTAURATION_ANNULEE });

    // In the page: cancelled once the tables are being replaced, the transaction fails whole.
    let remplacement = false;
    const r = await restaurerSource(source, 'secret-123', 'awa', (e) => (remplacement ||= e === 'restauration'), {
      annulee: () => remplacement,
    });
    expect(r).toEqual({ ok: true, ecran: MESSAGE_RESTAURATION_ANNULEE });
    expect(await tout()).toEqual(avant);
    expect(await lireMeta(CLE_MARQUE_RESTAURATION)).toBeUndefined();
  });
});
