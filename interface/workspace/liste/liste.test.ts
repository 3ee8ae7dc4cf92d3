import { describe, expect, it, vi } from 'vitest';
import { module1, module2, module3, module4, module5, MODULES } from '../../data/modules/index';
import type { Valeurs } from '../../data/modele/types';
import { ligneComptage } from './comptage';
import { evaluerIndicateurs, evaluerIndicateursParRangs } from '../../data/modele/indicateurs';
import {
  champStatut,
  filtrerRecherche,
  filtrerStatut,
  normaliser,
  origineRecherche,
  preparerTextesPeuAPeu,
  rechercheIncrementale,
  textesListe,
} from './recherche';
import { alignementColonne, clesIdentiteTelephone, colonnesTelephone, enteteCourt, ligneTotaux } from './telephone';
import { basculerTri, trierFiches } from './tri';
import { calculerFenetre, completerFenetre, resteACompleter, SEUIL_FENETRE } from './fenetre';

describe('search', () => {
  it('prepares the texts of a list whose length is no multiple of a slice, to the last record and no further', () => {
    vi.useFakeTimers();
    try {
      const fiches: Valeurs[] = Array.from({ length: 70 }, (_, i) => ({ id: `f${i}`, client_nom: `Client ${i}` }));
      preparerTextesPeuAPeu(fiches, 1_000);
      expect(() => vi.runAllTimers()).not.toThrow();
      expect(textesListe(fiches)).toHaveLength(70);
      expect(textesListe(fiches)[69]).toContain('client 69');
    } finally {
      vi.useRealTimers();
    }
  });

  const fiches: Valeurs[] = [
    { id: 'a1b2c3', client_nom: 'Salle des Événements', modifie_le: '2026-11-20T10:00:00.000Z', quantite: 12 },
    { id: 'zz99', client_nom: 'Famille Castel', modifie_le: '2026-11-21T08:30:00.000Z', statut: 'Annulée' },
  ];
  it.each([
    ['evenement', ['a1b2c3']],
    ['  ÉVÉNEMENTS ', ['a1b2c3']],
    ['b2c', ['a1b2c3']],
    ['2026-11-21t08', ['zz99']],
    ['annulee', ['zz99']],
    ['12', ['a1b2c3']],
    ['', ['a1b2c3', 'zz99']],
    ['introuvable', []],
  ])('"%s" keeps %j', (q, ids) => {
    expect(filtrerRecherche(fiches, q).map((f) => f.id)).toEqual(ids);
  });

  it('normalises accents and case, keeping the spaces of the record text', () => {
    expect(normaliser('Été à Brazzaville ')).toBe('ete a brazzaville ');
  });

  it('filters on the exact status text of the first status field', () => {
    expect(champStatut(module1)?.cle).toBe('statut');
    expect(filtrerStatut(fiches, 'statut', 'Annulée').map((f) => f.id)).toEqual(['zz99']);
    expect(filtrerStatut(fiches, 'statut', 'annulée')).toEqual([]);
    expect(filtrerStatut(fiches, 'statut', 'TOUS')).toHaveLength(2);
  });
});

describe('sort', () => {
  const ids = (l: readonly Valeurs[]) => l.map((f) => f.id);
  it('orders dates by calendar, the empty date first', () => {
    const l = [
      { id: 'a', date_evenement: '12/12/2026' },
      { id: 'b', date_evenement: '04/12/2026' },
      { id: 'c', date_evenement: '' },
      { id: 'd', date_evenement: '01/01/2027' },
    ];
    expect(ids(trierFiches(l, module1.champs, { colonne: 'date_evenement', sens: 'asc' }))).toEqual(['c', 'b', 'a', 'd']);
    expect(ids(trierFiches(l, module1.champs, { colonne: 'date_evenement', sens: 'desc' }))).toEqual(['d', 'a', 'b', 'c']);
  });

  it('orders amounts, integers and calculated amounts as numbers, missing as 0', () => {
    const l = [{ id: 'a', montant_total: 900 }, { id: 'b', montant_total: 10000 }, { id: 'c' }, { id: 'd', montant_total: '' }];
    expect(ids(trierFiches(l, module1.champs, { colonne: 'montant_total', sens: 'asc' }))).toEqual(['c', 'd', 'a', 'b']);
    const q = [
      { id: 'x', quantite: 9 },
      { id: 'y', quantite: 10 },
    ];
    expect(ids(trierFiches(q, module1.champs, { colonne: 'quantite', sens: 'desc' }))).toEqual(['y', 'x']);
  });

  it('orders text in French collation', () => {
    const l = [
      { id: '1', client_nom: 'zèbre' },
      { id: '2', client_nom: 'Élodie' },
      { id: '3', client_nom: 'eau' },
      { id: '4', client_nom: 'Bob' },
    ];
    expect(ids(trierFiches(l, module1.champs, { colonne: 'client_nom', sens: 'asc' }))).toEqual(['4', '3', '2', '1']);
  });

  it('keeps the loading order for equal values in both directions', () => {
    const l = [
      { id: 'recent', statut: 'Confirmé' },
      { id: 'x', statut: 'Annulée' },
      { id: 'ancien', statut: 'Confirmé' },
    ];
    for (const sens of ['asc', 'desc'] as const) {
      const r = ids(trierFiches(l, module1.champs, { colonne: 'statut', sens }));
      expect(r.indexOf('recent')).toBeLessThan(r.indexOf('ancien'));
    }
  });

  it('sorts a list once per order: the same list asked again in the same order answers the same array', () => {
    const l = [
      { id: 'b', date_evenement: '04/12/2026' },
      { id: 'a', date_evenement: '12/12/2026' },
    ];
    const asc = trierFiches(l, module1.champs, { colonne: 'date_evenement', sens: 'asc' });
    expect(trierFiches(l, module1.champs, { colonne: 'date_evenement', sens: 'asc' })).toBe(asc);
    expect(ids(trierFiches(l, module1.champs, { colonne: 'date_evenement', sens: 'desc' }))).toEqual(['a', 'b']);
    expect(ids(l)).toEqual(['b', 'a']);
    expect(trierFiches(l, module1.champs, { colonne: '', sens: 'asc' })).toBe(l);
  });

  it('toggles the current column and starts another ascending', () => {
    expect(basculerTri({ colonne: 'a', sens: 'asc' }, 'a')).toEqual({ colonne: 'a', sens: 'desc' });
    expect(basculerTri({ colonne: 'a', sens: 'desc' }, 'a')).toEqual({ colonne: 'a', sens: 'asc' });
    expect(basculerTri({ colonne: 'a', sens: 'desc' }, 'b')).toEqual({ colonne: 'b', sens: 'asc' });
  });
});

describe('count line', () => {
  const ex = { est_exemple: true };
  const reel = { est_exemple: false };
  it.each([
    [[], true, '0 élément'],
    [[reel], true, '1 élément'],
    [[reel, reel], true, '2 éléments'],
    [[ex, ex, ex], true, '3 éléments (exemples)'],
    [[ex, reel], true, '2 éléments'],
    [[ex], false, '1 élément (exemples) · Lecture seule'],
    [[], false, '0 élément · Lecture seule'],
  ])('%j writable=%s → %s', (fiches, ecrire, attendu) => {
    expect(ligneComptage(fiches, ecrire)).toBe(attendu);
  });
});

describe('phone columns', () => {
  it.each([
    [module1, ['numero_evenement', 'montant_total', 'statut'], ['Réf.', 'Montant', 'Statut']],
    [module2, ['reference_menu', 'montant_total', 'statut'], ['Référence', 'Coût', 'Statut']],
    [module3, ['reference_article', 'designation', 'statut'], ['Code', 'Désignation', 'Statut']],
    [module4, ['numero_mission', 'montant_total', 'statut'], ['Réf.', 'Coût', 'Statut']],
    [module5, ['reference_mvt', 'montant_mvt', 'statut'], ['Référence', 'Montant', 'Statut']],
  ])('$id', (def, cles, entetes) => {
    const c = colonnesTelephone(def);
    expect(c).toEqual(cles);
    expect(c.map((k) => enteteCourt(def.champs.find((x) => x.cle === k)!.libelle))).toEqual(entetes);
  });

  it('fills three places without a status column and keeps the amount', () => {
    const def = {
      champs: [
        { cle: 'a', libelle: 'A', type: 'texte' as const },
        { cle: 'b', libelle: 'B', type: 'texte' as const },
        { cle: 'c', libelle: 'C', type: 'texte' as const },
        { cle: 'm', libelle: 'M', type: 'montant' as const },
      ],
      colonnes: ['a', 'b', 'c', 'm'],
    };
    expect(colonnesTelephone(def)).toEqual(['a', 'b', 'm']);
  });

  it.each([
    ['Immatriculation du véhicule', 'Véhicule'],
    ['Numéro de contrat', 'Réf.'],
    ['Catégorie de dépense', 'Cat.'],
    ['Conducteur principal', 'Conducteur'],
    ['Date de livraison prévue', 'Date'],
    ['Montant réellement versé (FCFA)', 'Versé'],
    ['Montant attendu', 'Attendu'],
    ['Reste à verser', 'Arriéré'],
    ['Total des arriérés', 'Arriéré'],
    ['Solde client', 'Solde'],
    ['Cout total du lot', 'Coût'],
    ['Prix de vente', 'Prix'],
    ['Quantité', 'Quantité'],
    ['Fournisseur principal', 'Fournisseur'],
    ['Un très long libellé', 'Un très long'],
  ])('short header of "%s" is "%s"', (libelle, court) => {
    expect(enteteCourt(libelle)).toBe(court);
  });

  it('aligns amounts and counts right, statuses and dates centred', () => {
    const c = (cle: string) => module1.champs.find((x) => x.cle === cle);
    expect(['montant_total', 'quantite', 'statut', 'date_evenement', 'client_nom'].map((k) => alignementColonne(c(k)))).toEqual([
      'droite',
      'droite',
      'centre',
      'centre',
      'gauche',
    ]);
  });

  it('totals every visible record, samples and cancelled ones included, skipping non-numbers', () => {
    const l = [{ montant_total: 1000.005, est_exemple: true }, { montant_total: 2500, statut: 'Annulée' }, { montant_total: 'x' }];
    expect(ligneTotaux(l, ['numero_evenement', 'montant_total', 'statut'], module1.champs, 'CDF')).toEqual({
      libelle: 'Total (3)',
      sommes: { montant_total: '3 500 CDF' },
    });
    expect(ligneTotaux([], ['numero_evenement', 'montant_total'], module1.champs, 'FCFA')).toBeNull();
    expect(ligneTotaux([{}], colonnesTelephone(module3), module3.champs, 'FCFA')).toBeNull();
  });

  it('gives every module three columns', () => {
    for (const def of MODULES) expect(colonnesTelephone(def)).toHaveLength(3);
  });
});

describe('row window of lists', () => {
  it('draws a short list from its window, then every row, a batch on each side per step', () => {
    const fenetre = calculerFenetre(SEUIL_FENETRE, 40, 0, 5000, 800, 10);
    expect(fenetre).toEqual({ debut: 115, fin: 155, avant: 115 * 40, apres: (SEUIL_FENETRE - 155) * 40 });
    const etapes = [1, 2].map((n) => completerFenetre(fenetre, SEUIL_FENETRE, 40, n));
    expect(etapes[0]).toEqual({ debut: 15, fin: 255, avant: 15 * 40, apres: (SEUIL_FENETRE - 255) * 40 });
    expect(etapes[1]).toEqual({ debut: 0, fin: SEUIL_FENETRE, avant: 0, apres: 0 });
    expect([fenetre, ...etapes].map((f) => resteACompleter(f, SEUIL_FENETRE))).toEqual([true, true, false]);
    // A long list keeps its window.
    const longue = calculerFenetre(SEUIL_FENETRE + 1, 40, 0, 5000, 800, 10);
    expect(completerFenetre(longue, SEUIL_FENETRE + 1, 40, 5)).toBe(longue);
    expect(resteACompleter(longue, SEUIL_FENETRE + 1)).toBe(false);
  });

  it('draws the rows around the viewport and keeps the full height with spacers', () => {
    const f = calculerFenetre(10000, 40, 200, 200 + 40 * 1000, 800, 10);
    expect(f).toEqual({ debut: 990, fin: 1030, avant: 990 * 40, apres: (10000 - 1030) * 40 });
    expect(calculerFenetre(10000, 40, 200, 0, 800, 10)).toMatchObject({ debut: 0, avant: 0 });
    expect(calculerFenetre(10000, 40, 200, 10 ** 9, 800, 10)).toMatchObject({ debut: 10000, fin: 10000, apres: 0 });
  });
});

describe('incremental search', () => {
  it('answers like the plain search while the query grows, shrinks, changes in the middle or the list changes', () => {
    const a: Valeurs[] = [
      { id: '1', n: 'Événement A' },
      { id: '2', n: 'évent B' },
      { id: '3', n: 'autre' },
      { id: '5', n: 'Salle des événements' },
    ];
    const b: Valeurs[] = [...a, { id: '4', n: 'Evenement D' }];
    // Two answers kept at most: older queries are forgotten and searched again.
    const chercher = rechercheIncrementale<Valeurs>(2);
    for (const [liste, q] of [
      [a, 'e'],
      [a, 'ev'],
      [a, 'even'],
      [a, 'ev'],
      [a, 'e'],
      [a, 'event'],
      [a, 'even'],
      [a, 'evenement'],
      [a, 's evenement'],
      [a, 'salle'],
      [b, 'even'],
      [b, ''],
      [b, 'evenement d'],
    ] as const)
      expect(chercher(liste, q)).toEqual(filtrerRecherche(liste, q));
  });

  it('answers the same array for a query asked again on the same list, so what follows it is not computed again', () => {
    const a: Valeurs[] = [
      { id: '1', n: 'comite' },
      { id: '2', n: 'banquet' },
    ];
    const chercher = rechercheIncrementale<Valeurs>();
    const premiere = chercher(a, 'co');
    chercher(a, 'com');
    expect(chercher(a, ' CO ')).toBe(premiere);
    expect(chercher([...a], 'co')).not.toBe(premiere);
  });
  it('bounded, finds the first matches in list order and completes to the whole answer, one batch per step', () => {
    const liste: Valeurs[] = Array.from({ length: 23 }, (_, i) => ({ id: `f${i}`, n: i % 3 === 0 ? `comité ${i}` : `banquet ${i}` }));
    // Batches of 4 records and no time to spare: each step tests one batch.
    const chercher = rechercheIncrementale<Valeurs>(16, 4);
    const etapes: (readonly Valeurs[])[] = [];
    for (let r = chercher.borne(liste, 'com', 0); ; r = chercher.borne(liste, 'com', 0)) {
      etapes.push(r.fiches);
      if (r.complete) break;
      expect(origineRecherche(r.fiches)).toBeUndefined();
    }
    const entiere = filtrerRecherche(liste, 'com');
    expect(etapes).toHaveLength(6);
    for (const e of etapes) expect(e).toEqual(entiere.slice(0, e.length));
    expect(etapes.at(-1)).toEqual(entiere);
    expect(chercher(liste, 'com')).toBe(etapes.at(-1));
    // Typing on tests only the 8 matches kept, two batches; another query drops the unfinished one, which starts over.
    expect(chercher.borne(liste, 'comite 1', 0)).toEqual({ fiches: [], complete: false });
    expect(chercher.borne(liste, 'ban', 0).complete).toBe(false);
    expect(chercher.borne(liste, 'comite 1', 0)).toEqual({ fiches: [], complete: false });
    expect(chercher.borne(liste, 'comite 1', 0)).toEqual({ fiches: filtrerRecherche(liste, 'comite 1'), complete: true });
  });
});

describe('figures of a search answer', () => {
  it('equal the figures over the same records, samples left out unless all are samples', () => {
    const mvts: Valeurs[] = [
      { id: 'a', tiers_nom: 'Orbis', type_mouvement: 'Entrée — Acompte', montant_mvt: 1000.1, statut: 'Validé' },
      { id: 'b', tiers_nom: 'Orbis', type_mouvement: 'Sortie — Achat', montant_mvt: '200.2', statut: 'Validé', est_exemple: true },
      { id: 'c', tiers_nom: 'Castel', type_mouvement: 'Entrée — Solde', montant_mvt: 0.3, statut: 'Annulée' },
      { id: 'd', tiers_nom: 'Castel', type_mouvement: 'Sortie — Location', montant_mvt: 40, statut: 'En attente', est_exemple: true },
      { id: 'e', tiers_nom: 'Aubry', type_mouvement: '', montant_mvt: 7.7, statut: 'Validé' },
    ];
    const chercher = rechercheIncrementale<Valeurs>();
    for (const q of ['o', 'orbis', 'castel', 'sortie', 'introuvable']) {
      const reponse = chercher(mvts, q);
      const origine = origineRecherche(reponse)!;
      expect(origine.liste).toBe(mvts);
      expect(evaluerIndicateursParRangs(module5, origine.liste, origine.rangs)).toEqual(evaluerIndicateurs(module5, [...reponse]));
    }
    expect(origineRecherche(mvts)).toBeUndefined();
  });
});

describe('phone rows name what they are', () => {
  it.each([
    [module1, ['client_nom', 'date_evenement']],
    [module2, ['designation', 'numero_evenement']],
    [module3, []],
    [module4, ['date_mission', 'numero_evenement']],
    [module5, ['tiers_nom', 'date_mvt']],
  ])('under the reference, beside the three columns', (def, attendu) => {
    expect(clesIdentiteTelephone(def)).toEqual(attendu);
    for (const cle of attendu) expect(colonnesTelephone(def)).not.toContain(cle);
  });
});
