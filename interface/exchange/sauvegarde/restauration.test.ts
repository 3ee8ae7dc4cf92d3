import Dexie from 'dexie';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { EntreeJournal } from '../../data/modele/types';
import { sourceTexte } from './source';
import { TABLES_MODULES } from '../../data/modules/index';
import { NOM_BASE, base, ecrireMeta, fermerBase, lireParametre, lireTable } from '../../data/store/base';
import { enregistrerFiche, supprimerFiches } from '../../data/store/fiches';
import { lireTombstones } from '../../data/store/tombstones';
import {
  exporterSauvegarde,
  MESSAGE_PHRASE_COURTE,
  MESSAGE_RESTAURATION_IMPOSSIBLE,
  MESSAGE_SAUVEGARDE_TROP_GRANDE,
  restaurerDepuisFichier,
} from './actions';
import { ajouterPiecesManquantes, lirePiecesStockees } from '../../data/store/piecesFacturation';
import { construireClair, restaurerSauvegarde } from './restauration';

const [T1, T2] = TABLES_MODULES;
const journal = () => base().table<EntreeJournal>('journal').orderBy('horodatage').toArray();
const tout = async () => Object.fromEntries(await Promise.all(TABLES_MODULES.map(async (t) => [t, await lireTable(t)])));

beforeEach(async () => {
  fermerBase();
  await Dexie.delete(NOM_BASE);
});

async function remplir() {
  const a = await enregistrerFiche(T1, { client_nom: 'Mariage Loemba' }, 'awa');
  await enregistrerFiche(T1, { id: a.id, client_nom: 'Mariage Loemba-Makaya' }, 'awa');
  await enregistrerFiche(T1, { client_nom: 'Formation' }, 'awa', true);
  await enregistrerFiche(T2, { designation: 'Saka-saka', est_exemple: true }, 'awa');
  await base().table('comptes').put({ id: 'c1', identifiant: 'awa' });
  return a;
}

describe('restore', () => {
  it('gives back every record as stored; later records go, accounts and tombstones stay, one journal entry', async () => {
    const a = await remplir();
    const avant = await tout();
    const clair = await construireClair({ nomOrganisme: 'Chez Mama Ngudi' });
    expect(Object.keys(clair)).toEqual(['application', 'exporte_le', 'structure', ...TABLES_MODULES, 'pieces_facturation']);

    await enregistrerFiche(T1, { client_nom: 'Créée après' }, 'awa');
    await enregistrerFiche(T1, { id: a.id, client_nom: 'Changée après' }, 'awa');
    await supprimerFiches(T2, [(avant[T2] as { id: string }[])[0].id], 'awa');
    const tombes = await lireTombstones();
    const entrees = (await journal()).length;

    const r = await restaurerSauvegarde(clair, 'awa');
    expect(r).toEqual({ tablesRestaurees: 5, lignesRestaurees: 3, structure: { nomOrganisme: 'Chez Mama Ngudi' } });
    expect(await tout()).toEqual(avant);
    expect(await lireParametre('structure')).toEqual({ nomOrganisme: 'Chez Mama Ngudi' });
    expect(await lireTable('comptes')).toHaveLength(1);
    expect(await lireTombstones()).toEqual(tombes);
    const j = await journal();
    expect(j).toHaveLength(entrees + 1);
    expect(j.at(-1)).toMatchObject({
      utilisateur: 'awa',
      action: 'RESTAURATION_SAUVEGARDE',
      cible: 'base_locale',
      details: 'tables=5;lignes=3',
    });
  });

  it('carries the issued invoices to a new device, never replacing a piece it already holds', async () => {
    const facture = { numero: 'FAC-2026-0001', genre: 'facture', total: 3_000_000 };
    const avoir = { numero: 'AV-2026-0001', genre: 'avoir', factureReference: 'FAC-2026-0001' };
    await ajouterPiecesManquantes([facture, avoir]);
    const clair = await construireClair({ nomOrganisme: 'X' });

    // The laptop is replaced: the new device issued one invoice of its own before the file was restored.
    fermerBase();
    await Dexie.delete(NOM_BASE);
    const propre = { numero: 'FAC-2026-0001', genre: 'facture', total: 1 };
    await ajouterPiecesManquantes([propre]);
    await restaurerSauvegarde(clair, 'awa');
    expect(await lirePiecesStockees()).toEqual(expect.arrayContaining([propre, avoir]));
    expect(await lirePiecesStockees()).toHaveLength(2);

    await expect(restaurerSauvegarde({ ...clair, pieces_facturation: [{ genre: 'facture' }] }, 'awa')).rejects.toThrow();
  });

  it('leaves a table the plaintext does not carry as it is', async () => {
    await remplir();
    const avant = await lireTable(T2);
    const r = await restaurerSauvegarde({ [T1]: [], [T2]: 'pas une liste' }, 'awa');
    expect(r).toEqual({ tablesRestaurees: 1, lignesRestaurees: 0 });
    expect(await lireTable(T1)).toEqual([]);
    expect(await lireTable(T2)).toEqual(avant);
  });

  it('refuses a plaintext with one record lacking its id before touching anything', async () => {
    await remplir();
    const avant = await tout();
    const entrees = (await journal()).length;
    for (const mauvais of [
      null,
      [],
      { [T1]: [{ id: 'x' }], [T2]: [{ id: 'y' }, { designation: 'sans id' }] },
      { [T1]: [{ id: '' }] },
      { [T1]: [7] },
    ]) {
      await expect(restaurerSauvegarde(mauvais, 'awa')).rejects.toThrow();
    }
    expect(await tout()).toEqual(avant);
    expect(await journal()).toHaveLength(entrees);
  });

  it('a storage failure half-way leaves every table whole', async () => {
    await remplir();
    const avant = await tout();
    // An id IndexedDB cannot store is only found out by the engine, after the first tables were emptied.
    const clair = { [T1]: [], [T2]: [{ id: 'ok' }], [TABLES_MODULES[4]]: [{ id: 'a' }, { id: 'a', piege: () => 1 }] };
    await expect(restaurerSauvegarde(clair, 'awa')).rejects.toThrow();
    expect(await tout()).toEqual(avant);
  });
});

// Every restored file takes a derivation of 600,000 iterations, a second or more each on a loaded machine.
describe('from the window', { timeout: 30_000 }, () => {
  const fichier = async (phrase: string) => {
    let b64 = '';
    const issue = await exporterSauvegarde({ nomOrganisme: 'Saveurs du Kouilou' }, phrase, undefined, {
      enregistrer: async (nom, type, contenu) => {
        b64 = contenu;
        return { ok: true, message: `Fichier enregistré dans : /docs/${nom}`, chemin: nom };
      },
      maintenant: () => new Date(1796128379482),
    });
    return { issue, texte: Buffer.from(b64, 'base64').toString('utf8') };
  };

  it('exports, then restores with the right phrase and reports the counts', async () => {
    await remplir();
    const avant = await tout();
    const { issue, texte } = await fichier('secret-123');
    expect(issue).toEqual({
      ok: true,
      ecran: 'Sauvegarde chiffrée AES-256-GCM créée. Fichier enregistré dans : /docs/fsv-sauvegarde-1796128379482.korval.json',
    });
    await enregistrerFiche(T1, { client_nom: 'Créée après' }, 'awa');
    const r = await restaurerDepuisFichier(sourceTexte(texte), 'secret-123', 'awa');
    expect(r).toMatchObject({ ok: true, ecran: 'Sauvegarde restaurée : 5 module(s), 3 fiche(s).' });
    expect(await tout()).toEqual(avant);
  });

  it('a short phrase, a wrong phrase or a damaged file changes nothing', async () => {
    await remplir();
    expect((await fichier('12345')).issue).toEqual({ ok: false, fenetre: MESSAGE_PHRASE_COURTE });
    const { texte } = await fichier('secret-123');
    await enregistrerFiche(T1, { client_nom: 'Créée après' }, 'awa');
    const avant = await tout();
    const abime = texte.replace(/"donnees": \[\n {4}(\d+)/, (_, n) => `"donnees": [\n    ${(Number(n) + 1) % 256}`);
    expect(abime).not.toBe(texte);
    expect(await restaurerDepuisFichier(sourceTexte(texte), '12345', 'awa')).toEqual({ ok: false, fenetre: MESSAGE_PHRASE_COURTE });
    for (const [t, p] of [
      [texte, 'secret-124'],
      [abime, 'secret-123'],
      ['{"pas":"une sauvegarde"}', 'secret-123'],
    ]) {
      expect(await restaurerDepuisFichier(sourceTexte(t), p, 'awa')).toEqual({ ok: false, fenetre: MESSAGE_RESTAURATION_IMPOSSIBLE });
    }
    expect(await tout()).toEqual(avant);
  });

  it('a failed save closes the window with only the saving message', async () => {
    await ecrireMeta('x', 1);
    const issue = await exporterSauvegarde({}, 'secret-123', undefined, {
      enregistrer: async () => ({ ok: false, message: "Échec d'enregistrement Windows : disque plein" }),
      iterations: 1000,
    });
    expect(issue).toEqual({ ok: true, ecran: "Échec d'enregistrement Windows : disque plein" });
  });

  it('hands the host the whole file and its length, or nothing and a failure when the engine cannot hold its text', async () => {
    await remplir();
    const recus: [string, number][] = [];
    const d = {
      enregistrer: async (nom: string, _t: string, b64: string, octets: number) => {
        recus.push([b64, octets]);
        return { ok: true, message: `Fichier enregistré dans : /docs/${nom}`, chemin: nom };
      },
      iterations: 1000,
    };
    expect((await exporterSauvegarde({}, 'secret-123', undefined, d)).ok).toBe(true);
    const [b64, octets] = recus[0];
    expect(Buffer.from(b64, 'base64')).toHaveLength(octets);

    // The engine's longest string, set below this file's text: some engines then give an empty text.
    const decode = TextDecoder.prototype.decode;
    vi.spyOn(TextDecoder.prototype, 'decode').mockImplementation(function (this: TextDecoder, o) {
      return o && o.byteLength > b64.length / 2 ? '' : decode.call(this, o);
    });
    expect(await exporterSauvegarde({}, 'secret-123', undefined, d)).toEqual({ ok: false, fenetre: MESSAGE_SAUVEGARDE_TROP_GRANDE });
    expect(recus).toHaveLength(1);
  });
});

afterEach(() => vi.restoreAllMocks());
