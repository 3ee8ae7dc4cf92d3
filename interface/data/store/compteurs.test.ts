// The dashboard's counts kept with the writes, against real (in-memory) IndexedDB: after any kind of write, and
// after a write that fails, the kept count equals what the tables hold.
import Dexie from 'dexie';
import { beforeEach, describe, expect, it } from 'vitest';
import { restaurerSauvegarde } from '../../exchange/sauvegarde/restauration';
import { TABLES_MODULES } from '../modules/index';
import type { Fiche } from '../modele/types';
import { NOM_BASE, base, fermerBase } from './base';
import { cleCompteur, compte, lireComptages } from './compteurs';
import { enregistrerFiche, supprimerFiches } from './fiches';

const E = 'evenements_devis';
const S = 'stock_ingredients_materiel';
const fiche = (id: string, est_formation = false) => ({ id, nom: id, est_formation });
const kept = async () => (await base().table('meta').bulkGet(TABLES_MODULES.map(cleCompteur))).map((l) => l?.valeur);
const reels = async () =>
  Promise.all(TABLES_MODULES.map(async (t) => (await base().table<Fiche>(t).toArray()).reduce((s, f) => s + compte(f), 0)));

beforeEach(async () => {
  fermerBase();
  await Dexie.delete(NOM_BASE);
});

describe('kept counts', () => {
  const etapes: [string, () => Promise<unknown>][] = [
    ['a save', () => enregistrerFiche(E, { id: 'a', client_nom: 'Awa' }, 'u')],
    ['the same record saved again', () => enregistrerFiche(E, { id: 'a', client_nom: 'Aïcha' }, 'u')],
    ['a training record', () => enregistrerFiche(E, { id: 't', client_nom: 'Stagiaire' }, 'u', true)],
    [
      'a bulk write over stored and new keys',
      () =>
        base()
          .table(S)
          .bulkPut([fiche('s1'), fiche('s2'), fiche('s3', true)]),
    ],
    [
      'a bulk write again, one record moving into training',
      () =>
        base()
          .table(S)
          .bulkPut([fiche('s1', true), fiche('s4')]),
    ],
    [
      'an add that half fails',
      () =>
        base()
          .table(S)
          .bulkAdd([fiche('s4'), fiche('s5')])
          .catch(() => undefined),
    ],
    ['a modify moving records out of training', () => base().table(S).toCollection().modify({ est_formation: false })],
    ['a deletion, one key absent', () => supprimerFiches(E, ['a', 'absent'], 'u')],
    ['a deletion of keys directly', () => base().table(S).bulkDelete(['s1', 's2'])],
    [
      'a transaction that fails after its writes',
      () =>
        base()
          .transaction('rw', [E, S], async () => {
            await base()
              .table(E)
              .bulkPut([fiche('x1'), fiche('x2')]);
            await base().table(S).delete('s3');
            throw new Error('abandon');
          })
          .catch(() => undefined),
    ],
    [
      'two writes of one table at once in one transaction',
      () => base().transaction('rw', E, () => Promise.all([base().table(E).put(fiche('p1')), base().table(E).put(fiche('p2'))])),
    ],
    ['a clear', () => base().table(S).clear()],
    ['a restore', () => restaurerSauvegarde({ [E]: [fiche('r1'), fiche('r2', true)], [S]: [fiche('r3')] }, 'u')],
  ];

  it('follow every kind of write and stay unchanged by a failed one', async () => {
    await base().open();
    expect(await kept()).toEqual([0, 0, 0, 0, 0]); // a new database knows its tables empty
    for (const [nom, etape] of etapes) {
      await etape();
      expect([nom, await kept()]).toEqual([nom, await reels()]);
    }
    expect(await kept()).toEqual([2 - 1, 0, 1, 0, 0]);
  });

  it('are counted once when not known (a range deleted, a database from before), then kept', async () => {
    await base()
      .table(S)
      .bulkPut([fiche('s1'), fiche('s2'), fiche('s3', true)]);
    await base().table(S).where('id').below('s2').delete();
    await base().table('meta').delete(cleCompteur(E));
    await enregistrerFiche(E, { id: 'a', client_nom: 'Awa' }, 'u'); // a write while unknown leaves it unknown
    expect((await kept()).slice(0, 3)).toEqual([undefined, 0, undefined]);
    expect(await lireComptages(base(), [E, S])).toEqual({ [E]: 1, [S]: 1 });
    expect(await kept()).toEqual(await reels());
  });
});
