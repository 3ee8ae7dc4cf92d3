import { describe, expect, it } from 'vitest';
import { afficherIndicateur, evaluerIndicateurs } from '../modele/indicateurs';
import { cleAffichage } from '../modele/cleAffichage';
import { recalculer } from '../modele/valeurs';
import type { DefinitionModule, Valeurs } from '../modele/types';
import { MODULES, module1, module3, module4, module5, moduleParId, moduleParTable } from './index';

/** The samples as the store writes them: calculated fields computed, flagged as samples. */
const echantillons = (def: DefinitionModule): Valeurs[] =>
  def.exemples.map((e, i) => ({ ...recalculer(def, e), id: `ex-${def.id}-${i + 1}`, est_exemple: true }));

const figures = (def: DefinitionModule, fiches: Valeurs[]) =>
  Object.fromEntries(evaluerIndicateurs(def, fiches).map((i) => [i.libelle, i.valeur]));

describe('module list', () => {
  it('holds the five modules in order, found by id and by table', () => {
    expect(MODULES.map((m) => [m.id, m.table])).toEqual([
      ['module1', 'evenements_devis'],
      ['module2', 'menus_production_cuisine'],
      ['module3', 'stock_ingredients_materiel'],
      ['module4', 'service_salle_livraisons'],
      ['module5', 'caisse_encaissements_depenses'],
    ]);
    for (const m of MODULES) {
      expect(moduleParId(m.id)).toBe(m);
      expect(moduleParTable(m.table)).toBe(m);
    }
    expect(moduleParId('module6')).toBeUndefined();
    expect(moduleParTable('journal')).toBeUndefined();
  });

  it('keeps every definition consistent', () => {
    for (const m of MODULES) {
      const cles = m.champs.map((c) => c.cle);
      expect(new Set(cles).size).toBe(cles.length);
      for (const col of [...m.colonnes, m.triDefaut.colonne]) expect(cles).toContain(col);
      expect(m.champs.filter((c) => c.type === 'statut')).toHaveLength(1);
      expect(m.exemples).toHaveLength(3);
      for (const e of m.exemples) for (const k of Object.keys(e)) expect(cles).toContain(k);
      for (const c of m.champs) if (c.type === 'reference') expect(moduleParTable(c.reference ?? '')).toBeDefined();
      expect(m.documents).toHaveLength(2);
      expect(m.parametres).toEqual([]);
    }
  });

  it('writes the cash movement types with em dashes', () => {
    const types = module5.champs.find((c) => c.cle === 'type_mouvement')?.options ?? [];
    expect(types).toHaveLength(5);
    for (const t of types) expect(t).toMatch(/^(Entrée|Sortie) \u2014 /);
  });
});

describe('sample records', () => {
  it.each([
    [
      'module1',
      ['montant_total', 'reste_a_payer'],
      [
        [3000000, 1200000],
        [960000, 0],
        [1140000, 640000],
      ],
    ],
    ['module2', ['montant_total'], [[960000], [280000], [360000]]],
    ['module3', ['valeur_stock'], [[720000], [840000], [67500]]],
    ['module4', ['montant_total'], [[150000], [48000], [20000]]],
  ])('%s computes %j', (id, cles, attendus) => {
    const def = moduleParId(id)!;
    expect(echantillons(def).map((f) => cles.map((c) => f[c]))).toEqual(attendus);
  });

  it('names samples by their event, designation or identifier', () => {
    expect(MODULES.map((m) => cleAffichage(echantillons(m)[0]))).toEqual([
      'EVE-2026-011',
      'EVE-2026-011',
      'Chafing dish inox 9 L avec brûleurs gel',
      'EVE-2026-011',
      'EVE-2026-011',
    ]);
    expect(cleAffichage({ ...echantillons(module5)[0], numero_evenement: '' })).toBe('ex-module5-1');
  });
});

describe('indicators over the samples alone', () => {
  it.each([
    [
      'module1',
      { 'Total montant total devis (fcfa)': 5100000, 'Reste à recouvrer': 1840000, 'Événements (Confirmé)': 1, 'Total événements': 3 },
    ],
    ['module2', { 'Total coût production cuisine (fcfa)': 1600000, 'Cuisine (Prêt pour départ)': 1, 'Total cuisine': 3 }],
    ['module3', { 'Valeur totale du stock': 1627500, 'Articles en alerte stock': 1, 'Stocks (Disponible)': 1, 'Total stocks': 3 }],
    ['module4', { 'Total coût équipe & mission (fcfa)': 218000, 'Salle & Livraison (Planifiée)': 2, 'Total salle & livraison': 3 }],
    ['module5', { 'Total entrées': 2760000, 'Total sorties': 340000, 'Solde net': 2420000, 'Caisse (Validé)': 3 }],
  ])('%s reads %j', (id, attendu) => {
    const def = moduleParId(id)!;
    expect(figures(def, echantillons(def))).toEqual(attendu);
  });

  it('shows amounts in the currency and counts as plain numbers', () => {
    const [total, , confirmes] = evaluerIndicateurs(module1, echantillons(module1));
    expect(afficherIndicateur(total)).toBe('5 100 000 FCFA');
    expect(afficherIndicateur(total, 'CDF')).toBe('5 100 000 CDF');
    expect(afficherIndicateur(confirmes)).toBe('1');
    expect(afficherIndicateur({ libelle: 'x', valeur: 4, estMontant: false, unite: 'kg' })).toBe('4 kg');
  });
});

describe('indicator rules', () => {
  it('leaves samples out as soon as one real record is displayed', () => {
    const reel = { ...recalculer(module1, { quantite: 10, prix_unitaire: 100, montant_verse: 0 }), statut: 'Confirmé', est_exemple: false };
    expect(figures(module1, [...echantillons(module1), reel])).toEqual({
      'Total montant total devis (fcfa)': 1000,
      'Reste à recouvrer': 1000,
      'Événements (Confirmé)': 1,
      'Total événements': 1,
    });
  });

  it('counts a cancelled event in the total only', () => {
    const annule = { ...recalculer(module1, { quantite: 10, prix_unitaire: 100 }), statut: 'Annulée' };
    const ok = { ...recalculer(module1, { quantite: 1, prix_unitaire: 5, montant_verse: 2 }), statut: 'Confirmé' };
    expect(figures(module1, [annule, ok])).toEqual({
      'Total montant total devis (fcfa)': 5,
      'Reste à recouvrer': 3,
      'Événements (Confirmé)': 1,
      'Total événements': 2,
    });
  });

  it.each<[Valeurs, number]>([
    [{ statut: 'Disponible', quantite_stock: 4, seuil_alerte: 4 }, 1],
    [{ statut: 'Disponible', quantite_stock: '', seuil_alerte: '' }, 1],
    [{ statut: 'Disponible' }, 1],
    [{ statut: 'Stock bas', quantite_stock: 50, seuil_alerte: 4 }, 1],
    [{ statut: 'Disponible', quantite_stock: 5, seuil_alerte: 4 }, 0],
    [{ statut: 'Disponible', quantite_stock: '12', seuil_alerte: '9' }, 0],
  ])('stock alert for %j: %i', (fiche, n) => expect(figures(module3, [fiche])['Articles en alerte stock']).toBe(n));

  it('treats any type without "entr" as an exit, and skips cancelled movements', () => {
    const mvts = [
      { type_mouvement: 'ENTRÉE — Acompte / Solde client', montant_mvt: 1000, statut: 'Validé' },
      { type_mouvement: '', montant_mvt: 300, statut: 'En attente' },
      { type_mouvement: 'Sortie — Location matériel', montant_mvt: '200', statut: 'Validé' },
      { type_mouvement: 'Entrée — Acompte / Solde client', montant_mvt: 5000, statut: 'Annulée' },
    ];
    expect(figures(module5, mvts)).toEqual({ 'Total entrées': 1000, 'Total sorties': 500, 'Solde net': 500, 'Caisse (Validé)': 2 });
  });

  it('reads missing values as 0 in sums', () => {
    expect(
      figures(module4, [{ statut: 'Planifiée' }, { statut: 'Livrée', montant_total: 'n/a' }])['Total coût équipe & mission (fcfa)'],
    ).toBe(0);
  });
});
