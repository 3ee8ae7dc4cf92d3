import { describe, expect, it } from 'vitest';
import { afficherMontant } from '../data/formats/montants';
import type { Fiche } from '../data/modele/types';
import { afficherPourcent, construireDossier, lignesSansEvenement, type TablesDossier } from './rentabilite';

const f = (id: string, v: Record<string, unknown>): Fiche => ({ id, ...v }) as Fiche;

const EVE = f('e1', {
  numero_evenement: 'EVE-1',
  quantite: 100,
  prix_unitaire: 10000,
  montant_total: 1000000,
  montant_verse: 400000,
  reste_a_payer: 600000,
  statut: 'Confirmé',
});

const TABLES: TablesDossier = {
  evenements: [EVE, f('e2', { numero_evenement: 'EVE-2', montant_total: 500000, statut: 'Confirmé' })],
  cuisine: [
    f('c1', { numero_evenement: 'EVE-1', designation: 'Riz', quantite: 100, montant_total: 200000.5, statut: 'Planifié' }),
    f('c2', { numero_evenement: 'EVE-1', designation: 'Dessert', quantite: 100, montant_total: 50000, statut: 'Annulée' }),
    f('c3', { numero_evenement: 'EVE-2', designation: 'Autre', montant_total: 999999, statut: 'Planifié' }),
    f('c4', { numero_evenement: '', designation: 'Sans événement', montant_total: 1, statut: 'Planifié' }),
  ],
  missions: [
    f('m1', { numero_evenement: 'EVE-1', type_mission: 'Service', quantite: 5, montant_total: 75000, statut: 'Planifiée' }),
    f('m2', { numero_evenement: 'EVE-1', type_mission: 'Livraison', quantite: 2, montant_total: 'abc', statut: 'Livrée' }),
    f('m3', { numero_evenement: 'eve-1', type_mission: 'Casse différente', montant_total: 5, statut: 'Livrée' }),
  ],
  caisse: [
    f('k1', {
      numero_evenement: 'EVE-1',
      type_mouvement: 'Entrée — Acompte / Solde client',
      mode_paiement: 'Wave',
      montant_mvt: 400000,
      statut: 'Validé',
    }),
    f('k2', {
      numero_evenement: 'EVE-1',
      type_mouvement: 'Entrée — Acompte / Solde client',
      mode_paiement: 'Espèces',
      montant_mvt: '100 000',
      statut: 'En attente',
    }),
    f('k3', {
      numero_evenement: 'EVE-1',
      type_mouvement: 'Sortie — Achats marché & ingrédients',
      mode_paiement: 'Espèces',
      montant_mvt: 120000,
      statut: 'Validé',
    }),
    f('k4', {
      numero_evenement: 'EVE-1',
      type_mouvement: 'Sortie — Location matériel',
      mode_paiement: 'Wave',
      montant_mvt: 30000,
      statut: 'Annulée',
    }),
    f('k5', { numero_evenement: 'INCONNU', type_mouvement: 'Sortie — Location matériel', montant_mvt: 10, statut: 'Validé' }),
    f('k6', { type_mouvement: 'Sortie — Transport, gaz & emballages', montant_mvt: 10, statut: 'Validé' }),
  ],
};

describe('event file', () => {
  it('gathers each kind of line, keeps cancelled and unreadable ones out of the sums, and computes the margin', () => {
    const d = construireDossier(EVE, TABLES);
    expect(d.cuisine.map((l) => [l.fiche.id, l.exclusion])).toEqual([
      ['c1', null],
      ['c2', 'annulee'],
    ]);
    expect(d.missions.map((l) => [l.fiche.id, l.exclusion])).toEqual([
      ['m1', null],
      ['m2', 'illisible'],
    ]);
    expect(d.caisse.map((l) => [l.fiche.id, l.sens, l.exclusion])).toEqual([
      ['k1', 'entree', null],
      ['k2', 'entree', null],
      ['k3', 'sortie', null],
      ['k4', 'sortie', 'annulee'],
    ]);
    expect([d.annulees, d.illisibles]).toEqual([2, 1]);
    const r = d.rentabilite;
    expect(r).toMatchObject({ recette: 1000000, coutCuisine: 200000.5, coutEquipe: 75000, achats: 120000, encaisse: 400000 });
    // The pending entry (k2) is listed but not yet paid: the event's figures follow validated receipts only.
    expect(d.ecartPaiement).toBeNull();
    expect(r.couts).toBe(395000.5);
    expect(r.marge).toBe(604999.5);
    // Rounded only for display, halves upwards.
    expect(afficherMontant(r.marge)).toBe('605 000 FCFA');
    expect(afficherPourcent(r.margePourcent)).toBe('60,5 %');
    expect(afficherMontant(r.coutParConvive)).toBe('3 950 FCFA');
    // The same balance as the event's own: the pending entry is not money received yet.
    expect(r.resteAEncaisser).toBe(600000);
    expect(r.resteAEncaisser).toBe(d.devis.reste);
    // By mode, what was received adds up to the same figure.
    expect(d.parMode).toEqual([
      { mode: 'Espèces', recu: 0, depense: 120000 },
      { mode: 'Wave', recu: 400000, depense: 0 },
    ]);
    expect(d.parMode.reduce((s, m) => s + m.recu, 0)).toBe(r.encaisse);
  });

  it('cannot compute a margin without a quote total, and earns nothing from a cancelled event', () => {
    const sansTotal = construireDossier(f('e9', { numero_evenement: 'EVE-1', quantite: '', montant_total: '' }), TABLES);
    expect(sansTotal.devis.total).toBeUndefined();
    const r = sansTotal.rentabilite;
    expect([r.recette, r.marge, r.margePourcent, r.coutParConvive, r.resteAEncaisser]).toEqual([
      undefined,
      undefined,
      undefined,
      undefined,
      undefined,
    ]);
    expect(sansTotal.rentabilite.couts).toBe(395000.5);
    expect(sansTotal.homonymes).toBe(1);

    const annule = construireDossier({ ...EVE, statut: 'Annulée' }, TABLES);
    expect(annule.rentabilite).toMatchObject({ recette: 0, marge: -395000.5, resteAEncaisser: 0 });
    expect(annule.rentabilite.margePourcent).toBeUndefined();
  });

  it('counts lines that name no event, whatever their module', () => {
    expect(lignesSansEvenement(TABLES)).toBe(4); // c4, m3 (case differs), k5, k6
  });

  it.each([
    [undefined, '—'],
    [0, '0,0 %'],
    [-12.345, '-12,3 %'],
    [33.35, '33,4 %'],
    [-0.04, '0,0 %'],
  ])('shows %s as %s', (p, t) => expect(afficherPourcent(p)).toBe(t));
});
