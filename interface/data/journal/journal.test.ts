import { createHash } from 'node:crypto';
import Dexie from 'dexie';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { empreinteSha256, empreinteSha256Sync } from '../crypto/sha256';
import { uuidV4 } from '../identifiants';
import type { EntreeJournal } from '../modele/types';
import { NOM_BASE, base, fermerBase } from '../store/base';
import { enregistrerFiche, supprimerFiches } from '../store/fiches';
import { EMPREINTE_ZERO, horodatageAffiche, horodatageSuivant, messageVerification, texteChaine } from './chaine';
import { ajouterJournal, lireJournalRecent, verifierJournal } from './journal';

const table = () => base().table<EntreeJournal, string>('journal');
const parOrdre = () => table().orderBy('horodatage').toArray();
const sha = (t: string) => createHash('sha256').update(t, 'utf8').digest('hex');

beforeEach(async () => {
  fermerBase();
  await Dexie.delete(NOM_BASE);
});
afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

describe('digest', () => {
  const textes = ['', 'abc', 'Événement « Mariage » — 5 000 FCFA', '😀|é'];

  it.each(textes)('gives the same digest of %j with WebCrypto and without it', async (t) => {
    expect(empreinteSha256Sync(t)).toBe(sha(t));
    expect(await empreinteSha256(t)).toBe(sha(t));
    vi.stubGlobal('crypto', { getRandomValues: crypto.getRandomValues.bind(crypto) });
    expect(await empreinteSha256(t)).toBe(sha(t));
  });

  it('draws version-4 identifiers where randomUUID is missing', () => {
    vi.stubGlobal('crypto', { getRandomValues: crypto.getRandomValues.bind(crypto) });
    const ids = new Set(Array.from({ length: 200 }, uuidV4));
    expect(ids.size).toBe(200);
    for (const id of ids) expect(id).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
  });
});

describe('chain rules', () => {
  it('joins six fields with bars, no escaping', () => {
    const e = { hash_precedent: 'h', horodatage: 't', utilisateur: 'a|b', action: 'X', cible: '', details: '5' };
    expect(texteChaine(e)).toBe('h|t|a|b|X||5');
  });

  it.each([
    ['2026-12-01T12:33:14.283Z', undefined, '2026-12-01T12:33:14.283Z'],
    ['2026-12-01T12:33:14.283Z', '2026-12-01T12:33:14.282Z', '2026-12-01T12:33:14.283Z'],
    ['2026-12-01T12:33:14.283Z', '2026-12-01T12:33:14.283Z', '2026-12-01T12:33:14.284Z'],
    ['2026-12-01T12:33:14.283Z', '2026-12-01T12:40:00.999Z', '2026-12-01T12:40:01.000Z'],
    ['2026-12-01T12:33:14.283Z', 'illisible', '2026-12-01T12:33:14.283Z'],
  ])('now %s after %s stamps %s', (maintenant, dernier, attendu) => expect(horodatageSuivant(new Date(maintenant), dernier)).toBe(attendu));

  it('formats the screen texts', () => {
    expect(horodatageAffiche('2026-12-01T12:33:14.283Z')).toBe('2026-12-01 12:33:14');
    expect(messageVerification({ intact: true, total: 1 })).toBe('Chaîne SHA-256 intacte (1 entrées).');
    expect(messageVerification({ intact: false, total: 9, anomalieIndex: 3 })).toBe("Anomalie détectée à l'index 3.");
  });
});

describe('appending', () => {
  it('starts the chain at 64 zeros and hashes the chain text', async () => {
    vi.useFakeTimers({ toFake: ['Date'] });
    vi.setSystemTime(new Date('2026-12-01T12:33:14.283Z'));
    const e = await ajouterJournal('awa', 'INITIALISATION', 'appareil_maitre', 'Traiteur Étoile');
    expect(e).toMatchObject({
      horodatage: '2026-12-01T12:33:14.283Z',
      hash_precedent: EMPREINTE_ZERO,
      hash_courant: sha(`${EMPREINTE_ZERO}|2026-12-01T12:33:14.283Z|awa|INITIALISATION|appareil_maitre|Traiteur Étoile`),
    });
    expect(await parOrdre()).toEqual([e]);
    expect(messageVerification(await verifierJournal())).toBe('Chaîne SHA-256 intacte (1 entrées).');
  });

  it('keeps append order for appends in the same millisecond, concurrent ones included', async () => {
    vi.useFakeTimers({ toFake: ['Date'] });
    vi.setSystemTime(new Date('2026-12-01T12:00:00.000Z'));
    const ajouts = await Promise.all([
      ajouterJournal('u', 'A', 'c', 1),
      enregistrerFiche('evenements_devis', { id: 'x' }, 'u'),
      ajouterJournal('u', 'B', 'c', 2),
      supprimerFiches('evenements_devis', ['y'], 'u'),
      ajouterJournal('u', 'C', 'c', 3),
    ]);
    const entrees = await parOrdre();
    expect(entrees).toHaveLength(5);
    expect(new Set(entrees.map((e) => e.horodatage)).size).toBe(5);
    for (let i = 1; i < entrees.length; i++) expect(entrees[i].hash_precedent).toBe(entrees[i - 1].hash_courant);
    expect(entrees[0].horodatage).toBe('2026-12-01T12:00:00.000Z');
    expect(entrees.at(-1)!.horodatage).toBe('2026-12-01T12:00:00.004Z');
    expect(entrees.map((e) => e.id)).toContain((ajouts[0] as EntreeJournal).id);
    expect(await verifierJournal()).toEqual({ intact: true, total: 5 });
  });

  it('survives the clock being set back', async () => {
    vi.useFakeTimers({ toFake: ['Date'] });
    vi.setSystemTime(new Date('2026-12-01T12:00:00.000Z'));
    await ajouterJournal('u', 'A', 'c', '');
    vi.setSystemTime(new Date('2026-11-30T08:00:00.000Z'));
    const b = await ajouterJournal('u', 'B', 'c', '');
    expect(b.horodatage).toBe('2026-12-01T12:00:00.001Z');
    expect(await verifierJournal()).toEqual({ intact: true, total: 2 });
  });

  it('stores numbers in their plain text form', async () => {
    const e = await ajouterJournal('u', 'SUPPRESSION_GROUPEE', 't', 5);
    expect(e.details).toBe('5');
    expect(await verifierJournal()).toEqual({ intact: true, total: 1 });
  });
});

describe('verification', () => {
  async function six() {
    for (let i = 0; i < 6; i++) await ajouterJournal('u', 'MODIFICATION', `t:${i}`, `version=${i}`);
    return parOrdre();
  }

  it('reports an empty journal as intact', async () => {
    expect(await verifierJournal()).toEqual({ intact: true, total: 0 });
  });

  it('finds a changed detail at its own index', async () => {
    const e = await six();
    await table().update(e[3].id, { details: 'version=3 ' });
    expect(await verifierJournal()).toEqual({ intact: false, total: 6, anomalieIndex: 3 });
    expect(messageVerification(await verifierJournal())).toBe("Anomalie détectée à l'index 3.");
  });

  it('finds a deleted entry where its successor now stands', async () => {
    const e = await six();
    await table().delete(e[3].id);
    expect(await verifierJournal()).toEqual({ intact: false, total: 5, anomalieIndex: 3 });
  });

  it('finds a rewritten first entry and a forged last digest', async () => {
    const e = await six();
    await table().update(e[5].id, { hash_courant: e[5].hash_courant.replace(/^./, (c) => (c === '0' ? '1' : '0')) });
    expect((await verifierJournal()).anomalieIndex).toBe(5);
    await table().update(e[0].id, { utilisateur: 'intrus' });
    expect((await verifierJournal()).anomalieIndex).toBe(0);
  });

  it('lists the latest entries newest first', async () => {
    const e = await six();
    expect((await lireJournalRecent(4)).map((x) => x.id)).toEqual(
      e
        .slice(2)
        .reverse()
        .map((x) => x.id),
    );
    expect(await lireJournalRecent()).toHaveLength(6);
  });
});
