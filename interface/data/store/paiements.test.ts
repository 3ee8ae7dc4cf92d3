import Dexie from 'dexie';
import { beforeEach, describe, expect, it } from 'vitest';
import { resoudreSurPrincipal } from '../../exchange/conflits/resolution';
import { verifierJournal } from '../journal/journal';
import type { EntreeJournal, Fiche, Valeurs } from '../modele/types';
import { NOM_BASE, base, fermerBase } from './base';
import { alignerPaiementsApresImport, enregistrerFiche, supprimerFiches } from './fiches';
import { alignementsPaiement, ecartPaiement, encaissementsParEvenement, TABLE_CAISSE, TABLE_EVENEMENTS } from './paiements';

const ENTREE = 'Entrée \u2014 Acompte / Solde client';
const SORTIE = 'Sortie \u2014 Achats marché & ingrédients';
const mvt = (numero: string, montant: unknown, statut = 'Validé', type = ENTREE, autres: Valeurs = {}): Valeurs => ({
  numero_evenement: numero,
  montant_mvt: montant,
  statut,
  type_mouvement: type,
  ...autres,
});

describe('encaissementsParEvenement', () => {
  it('sums only validated entries, per event number and per mode', () => {
    const sommes = encaissementsParEvenement([
      mvt('EVE-1', 675000),
      mvt('EVE-1', '100000'),
      mvt('EVE-1', 50000, 'En attente'),
      mvt('EVE-1', 40000, 'Annulée'),
      mvt('EVE-1', 30000, 'Validé', SORTIE),
      mvt(' EVE-2 ', 10),
      mvt('', 999),
      mvt('EVE-1', 5, 'Validé', ENTREE, { est_formation: true }),
    ]);
    expect(Object.fromEntries(sommes)).toEqual({ 'reel|EVE-1': 775000, 'reel|EVE-2': 10, 'formation|EVE-1': 5 });
  });
});

describe('alignementsPaiement', () => {
  const evenement = (montant_verse: unknown, autres: Valeurs = {}): Valeurs => ({ numero_evenement: 'EVE-1', montant_verse, ...autres });
  it.each([
    ['an event at 0 with no receipt takes the first one', evenement(0), [], [mvt('EVE-1', 675000)], 675000],
    ['an empty paid amount counts as 0', evenement(''), [], [mvt('EVE-1', 675000)], 675000],
    ['cancelling the only receipt brings it back to 0', evenement(675000), [mvt('EVE-1', 675000)], [mvt('EVE-1', 675000, 'Annulée')], 0],
    ['an edited amount moves it', evenement(675000), [mvt('EVE-1', 675000)], [mvt('EVE-1', 700000)], 700000],
    ['a hand-typed amount is left alone', evenement(500000), [], [mvt('EVE-1', 100000)], null],
    ['an unchanged sum changes nothing', evenement(0), [mvt('EVE-1', 1, 'En attente')], [mvt('EVE-1', 2, 'En attente')], null],
    ['a training receipt never moves a real event', evenement(0), [], [mvt('EVE-1', 9, 'Validé', ENTREE, { est_formation: true })], null],
  ])('%s', (_nom, e, avant, apres, attendu) => {
    const r = alignementsPaiement([e], avant, apres);
    expect(r.length === 0 ? null : r[0].montant_verse).toBe(attendu);
  });
});

describe('ecartPaiement', () => {
  it('reports a typed amount that differs from the linked receipts, and nothing without a linked entry', () => {
    const e = { numero_evenement: 'EVE-1', montant_verse: 500000 };
    expect(ecartPaiement(e, [mvt('EVE-1', 100000)])).toEqual({ saisi: 500000, recus: 100000 });
    expect(ecartPaiement(e, [mvt('EVE-1', 100000, 'Annulée')])).toEqual({ saisi: 500000, recus: 0 });
    expect(ecartPaiement(e, [mvt('EVE-1', 500000)])).toBeNull();
    expect(ecartPaiement(e, [mvt('EVE-2', 1), mvt('EVE-1', 3, 'Validé', SORTIE)])).toBeNull();
  });
});

describe('the write path keeps events on their receipts', () => {
  beforeEach(async () => {
    fermerBase();
    await Dexie.delete(NOM_BASE);
  });
  const lireEvenement = (id: string) => base().table<Fiche>(TABLE_EVENEMENTS).get(id);
  const journal = () => base().table<EntreeJournal>('journal').toArray();
  const creerEvenement = (valeurs: Valeurs = {}) =>
    enregistrerFiche(
      TABLE_EVENEMENTS,
      { numero_evenement: 'EVE-2026-0042', quantite: 150, prix_unitaire: 15000, montant_verse: 0, ...valeurs },
      'gerant',
    );

  it('a receipt saved, edited, cancelled and deleted moves the paid amount and the balance, each step journalled', async () => {
    const e = await creerEvenement();
    const r = await enregistrerFiche(TABLE_CAISSE, mvt('EVE-2026-0042', 675000), 'gerant');
    expect(await lireEvenement(e.id)).toMatchObject({ montant_verse: 675000, reste_a_payer: 1575000, version_enregistrement: 2 });

    await enregistrerFiche(TABLE_CAISSE, { id: r.id, montant_mvt: 700000 }, 'gerant');
    expect(await lireEvenement(e.id)).toMatchObject({ montant_verse: 700000, reste_a_payer: 1550000 });

    await enregistrerFiche(TABLE_CAISSE, { id: r.id, statut: 'Annulée' }, 'gerant');
    expect(await lireEvenement(e.id)).toMatchObject({ montant_verse: 0, reste_a_payer: 2250000 });

    await enregistrerFiche(TABLE_CAISSE, { id: r.id, statut: 'Validé' }, 'gerant');
    await supprimerFiches(TABLE_CAISSE, [r.id], 'gerant');
    expect(await lireEvenement(e.id)).toMatchObject({ montant_verse: 0, version_enregistrement: 6 });

    const cibles = (await journal()).map((j) => `${j.action} ${j.cible.split(':')[0]}`);
    expect(cibles.filter((c) => c === `MODIFICATION ${TABLE_EVENEMENTS}`)).toHaveLength(5);
    expect((await verifierJournal()).intact).toBe(true);
  });

  it('leaves a hand-typed paid amount, and replaying a receipt already applied moves nothing', async () => {
    const e = await creerEvenement({ montant_verse: 500000 });
    const r = await enregistrerFiche(TABLE_CAISSE, mvt('EVE-2026-0042', 100000, 'Validé', ENTREE, { op_uuid: 'op-1' }), 'gerant');
    expect(await lireEvenement(e.id)).toMatchObject({ montant_verse: 500000, version_enregistrement: 1 });
    await enregistrerFiche(TABLE_CAISSE, { ...r }, 'gerant');
    expect((await lireEvenement(e.id))?.version_enregistrement).toBe(1);
  });

  it('a failed receipt write leaves the event as it was', async () => {
    const e = await creerEvenement();
    await expect(
      base().transaction('rw', [TABLE_CAISSE, TABLE_EVENEMENTS, 'journal', 'meta'], async () => {
        await enregistrerFiche(TABLE_CAISSE, mvt('EVE-2026-0042', 675000), 'gerant');
        throw new Error('coupure');
      }),
    ).rejects.toThrow('coupure');
    expect((await lireEvenement(e.id))?.montant_verse).toBe(0);
  });

  it('after an import, events follow the receipts that arrived', async () => {
    const e = await creerEvenement();
    const avant = await base().table(TABLE_CAISSE).toArray();
    await base()
      .table(TABLE_CAISSE)
      .put({ id: 'recu-importe', ...mvt('EVE-2026-0042', 300000) });
    await alignerPaiementsApresImport(avant, 'gerant');
    expect(await lireEvenement(e.id)).toMatchObject({ montant_verse: 300000, reste_a_payer: 1950000 });
  });

  it('settling a conflict on a receipt moves its event with the chosen amount', async () => {
    const e = await creerEvenement();
    const r = await enregistrerFiche(TABLE_CAISSE, mvt('EVE-2026-0042', 675000), 'gerant');
    const local = { ...r, montant_mvt: 700000 };
    await resoudreSurPrincipal({ table: TABLE_CAISSE, id: r.id, local, distant: r, source: 'paquet' }, 'local', 'gerant');
    expect(await lireEvenement(e.id)).toMatchObject({ montant_verse: 700000, reste_a_payer: 1550000 });
    expect((await verifierJournal()).intact).toBe(true);
  });
});
