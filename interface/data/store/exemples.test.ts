import Dexie from 'dexie';
import { beforeEach, describe, expect, it } from 'vitest';
import { verifierJournal } from '../journal/journal';
import { MODULES } from '../modules/index';
import type { EntreeJournal, Fiche } from '../modele/types';
import { NOM_BASE, base, fermerBase, lireTable } from './base';
import { compterParModule, effacerExemples, genererExemples, messageExemplesCrees, messageExemplesSupprimes } from './exemples';
import { enregistrerFiche, supprimerFiches } from './fiches';
import { lireTombstones } from './tombstones';

const journal = () => base().table<EntreeJournal>('journal').orderBy('horodatage').toArray();
const resume = async () => (await journal()).map((e) => `${e.action} ${e.cible} ${e.details}`);

beforeEach(async () => {
  fermerBase();
  await Dexie.delete(NOM_BASE);
});

describe('samples', () => {
  it('writes 15 records the first time and none the second, journalling both', async () => {
    expect(await genererExemples('proprietaire')).toBe(15);
    expect(await genererExemples('proprietaire')).toBe(0);
    expect(await resume()).toEqual(['GENERATION_EXEMPLES tous_modules nb=15', 'GENERATION_EXEMPLES tous_modules nb=0']);
    expect(await compterParModule()).toEqual({ module1: 3, module2: 3, module3: 3, module4: 3, module5: 3 });
  });

  it('builds the envelope and the calculated values', async () => {
    await genererExemples('u');
    const [f] = (await lireTable<Fiche>('evenements_devis')).filter((x) => x.id === 'ex-module1-1');
    expect(f).toMatchObject({
      id: 'ex-module1-1',
      op_uuid: 'op-ex-module1-1',
      version_enregistrement: 1,
      est_exemple: true,
      est_formation: false,
      montant_total: 3000000,
      reste_a_payer: 1200000,
      numero_evenement: 'EVE-2026-011',
    });
    expect(f.cree_le).toBe(f.modifie_le);
    const ids = (await Promise.all(MODULES.map((m) => lireTable<Fiche>(m.table))))
      .flat()
      .map((x) => x.id)
      .sort();
    expect(ids).toEqual(MODULES.flatMap((m) => [1, 2, 3].map((n) => `ex-${m.id}-${n}`)).sort());
  });

  it('fills only the missing samples and leaves tombstones alone', async () => {
    await genererExemples('u');
    await supprimerFiches('stock_ingredients_materiel', ['ex-module3-2'], 'u');
    expect(await genererExemples('u')).toBe(1);
    expect((await lireTombstones()).map((t) => t.id)).toEqual(['ex-module3-2']);
  });

  it('erases only records still flagged as samples, with no tombstone', async () => {
    await genererExemples('u');
    await enregistrerFiche('evenements_devis', { id: 'ex-module1-2', est_exemple: false, statut: 'Confirmé' }, 'u');
    await enregistrerFiche('evenements_devis', { id: 'reel' }, 'u');
    expect(await effacerExemples('u')).toBe(14);
    expect((await lireTable<Fiche>('evenements_devis')).map((f) => f.id).sort()).toEqual(['ex-module1-2', 'reel']);
    expect(await lireTombstones()).toEqual([]);
    expect((await resume()).at(-1)).toBe('EFFACEMENT_EXEMPLES tous_modules nb=14');
    expect(await verifierJournal()).toEqual({ intact: true, total: 4 });
  });

  it('writes nothing at all when the journal cannot be appended', async () => {
    base()
      .table('journal')
      .hook('creating', () => {
        throw new Error('quota');
      });
    await expect(genererExemples('u')).rejects.toThrow('quota');
    expect(await compterParModule()).toEqual({ module1: 0, module2: 0, module3: 0, module4: 0, module5: 0 });
  });
});

describe('settings messages', () => {
  it('read as the buttons show them', () => {
    expect(messageExemplesCrees(15)).toBe('15 exemples créés.');
    expect(messageExemplesSupprimes(14)).toBe('14 exemples supprimés (vos fiches réelles sont préservées).');
  });
});

describe('counts', () => {
  it('leave training records out', async () => {
    await enregistrerFiche('service_salle_livraisons', { id: 'a' }, 'u');
    await enregistrerFiche('service_salle_livraisons', { id: 'b' }, 'u', true);
    expect((await compterParModule()).module4).toBe(1);
  });
});
