import { describe, expect, it } from 'vitest';
import type { Fiche } from '../data/modele/types';
import { descriptionBilanMensuel } from './bilanMensuel';
import {
  alertesStock,
  aVenir,
  caisseDuMois,
  douzeDerniersMois,
  douzeMois,
  messageRelance,
  recouvrement,
  type TablesTableau,
} from './regles';

let n = 0;
const f = (v: Record<string, unknown>): Fiche => ({ id: `f${++n}`, ...v }) as Fiche;
const vide: TablesTableau = { evenements: [], cuisine: [], stocks: [], missions: [], caisse: [] };

describe('the next seven days', () => {
  it('runs across a month and a year end, today first, cancelled items left out', () => {
    const t: TablesTableau = {
      ...vide,
      evenements: [
        f({ numero_evenement: 'EVE-3', date_evenement: '04/01/2027', statut: 'Confirmé' }),
        f({ numero_evenement: 'EVE-4', date_evenement: '05/01/2027', statut: 'Confirmé' }), // day 8: outside
        f({ numero_evenement: 'EVE-2', date_evenement: '29/12/2026', statut: 'Annulée' }),
        f({ numero_evenement: 'EVE-1', date_evenement: '29/12/2026', statut: 'Devis envoyé' }),
        f({ numero_evenement: 'EVE-0', date_evenement: '28/12/2026', statut: 'Confirmé' }), // yesterday
        f({ numero_evenement: 'EVE-X', date_evenement: '31/02/2026', statut: 'Confirmé' }), // unreadable
      ],
      cuisine: [f({ numero_evenement: 'EVE-1', designation: 'Buffet', date_preparation: '29/12/2026', statut: 'Planifié' })],
      missions: [f({ numero_evenement: 'EVE-3', type_mission: 'Livraison', date_mission: '01/01/2027', statut: 'Planifiée' })],
    };
    expect(aVenir(t, '2026-12-29').map((e) => `${e.iso} ${e.genre} ${e.titre.split(' · ')[0]}`)).toEqual([
      '2026-12-29 evenement EVE-1',
      '2026-12-29 cuisine EVE-1',
      '2027-01-01 mission EVE-3',
      '2027-01-04 evenement EVE-3',
    ]);
    expect(aVenir(vide, '2026-12-29')).toEqual([]);
  });
});

describe('money to collect', () => {
  it('takes confirmed and in-preparation quotes with a balance, soonest first, unreadable balances apart', () => {
    const e = (numero: string, date: string, statut: string, reste: unknown) =>
      f({ numero_evenement: numero, date_evenement: date, statut, reste_a_payer: reste, montant_total: 1_000_000 });
    const r = recouvrement([
      e('A', '20/01/2027', 'Confirmé', 250_000),
      e('B', '15/01/2027', 'En préparation', '1 575 000'),
      e('C', '10/01/2027', 'Devis envoyé', 900_000), // not agreed yet
      e('D', '05/01/2027', 'Annulée', 400_000),
      e('E', '06/01/2027', 'Réalisé & Soldé', 0),
      e('F', '07/01/2027', 'Confirmé', 0), // fully paid
      e('G', '', 'Confirmé', 100_000), // no date: last
      e('H', '08/01/2027', 'Confirmé', 'beaucoup'),
    ]);
    expect(r.lignes.map((l) => [l.evenement.numero_evenement, l.reste])).toEqual([
      ['B', 1_575_000],
      ['A', 250_000],
      ['G', 100_000],
    ]);
    expect(r.total).toBe(1_925_000);
    expect(r.illisibles.map((x) => x.numero_evenement)).toEqual(['H']);
  });

  it('writes a reminder with the amount and the date', () => {
    const m = messageRelance(
      f({ client_nom: 'Famille Ngono', type_evenement: 'Mariage', date_evenement: '12/12/2026', numero_evenement: 'EVE-2026-011' }),
      '1 575 000 FCFA',
      'Délices de Brazza',
    );
    expect(m).toContain('Bonjour Famille Ngono,');
    expect(m).toContain('1 575 000 FCFA à régler pour votre mariage du 12/12/2026 (dossier EVE-2026-011)');
    expect(m.endsWith('Délices de Brazza')).toBe(true);
  });
});

describe('cash of the month', () => {
  it('sums entries and exits by payment mode, cancelled lines and other months excluded', () => {
    const c = (date: string, type: string, mode: string, montant: unknown, statut = 'Validé') =>
      f({ date_mvt: date, type_mouvement: type, mode_paiement: mode, montant_mvt: montant, statut });
    const r = caisseDuMois(
      [
        c('03/12/2026', 'Entrée — Acompte client', 'MTN Mobile Money', 675_000),
        c('05/12/2026', 'Entrée — Solde client', 'Espèces', 200_000, 'En attente'),
        c('06/12/2026', 'Sortie — Achat marché', 'Espèces', 80_000),
        c('07/12/2026', 'Entrée — Acompte client', 'Airtel Money', 300_000, 'Annulée'),
        c('30/11/2026', 'Entrée — Acompte client', 'Espèces', 999_999),
        c('08/12/2026', 'Sortie — Carburant', '', 15_000),
        c('09/12/2026', 'Entrée — Acompte client', 'Espèces', 'x'),
      ],
      '2026-12',
    );
    expect([r.entrees, r.sorties, r.solde]).toEqual([875_000, 95_000, 780_000]);
    expect(r.parMode).toEqual([
      { mode: 'MTN Mobile Money', entrees: 675_000, sorties: 0 },
      { mode: 'Espèces', entrees: 200_000, sorties: 80_000 },
      { mode: 'Non précisé', entrees: 0, sorties: 15_000 },
    ]);
    expect(r.illisibles).toHaveLength(1);
  });
});

describe('stock alerts', () => {
  it('lists items at or under their threshold or marked low, emptiest first', () => {
    const s = (designation: string, q: number, seuil: number, statut = 'Disponible') =>
      f({ designation, quantite_stock: q, seuil_alerte: seuil, statut });
    expect(
      alertesStock([s('Huile', 8, 20), s('Nappes', 30, 8), s('Riz', 5, 5), s('Verres', 50, 10, 'Stock bas')]).map((x) => x.designation),
    ).toEqual(['Huile', 'Riz', 'Verres']);
  });
});

describe('twelve months', () => {
  it('buckets by event date across a year end with the event file formulas', () => {
    expect(douzeDerniersMois('2027-02-10')).toEqual([
      '2026-03',
      '2026-04',
      '2026-05',
      '2026-06',
      '2026-07',
      '2026-08',
      '2026-09',
      '2026-10',
      '2026-11',
      '2026-12',
      '2027-01',
      '2027-02',
    ]);
    const t: TablesTableau = {
      ...vide,
      evenements: [
        f({ numero_evenement: 'E1', date_evenement: '20/12/2026', montant_total: 3_000_000, statut: 'Confirmé' }),
        f({ numero_evenement: 'E2', date_evenement: '05/01/2027', montant_total: 1_000_000, statut: 'Annulée' }),
        f({ numero_evenement: 'E3', date_evenement: '06/01/2027', montant_total: 'n/a', statut: 'Confirmé' }),
        f({ numero_evenement: 'E4', date_evenement: '', montant_total: 500_000, statut: 'Confirmé' }),
        f({ numero_evenement: 'E5', date_evenement: '01/02/2026', montant_total: 700_000, statut: 'Confirmé' }), // too old
      ],
      cuisine: [
        f({ numero_evenement: 'E1', montant_total: 900_000, statut: 'Planifié' }),
        f({ numero_evenement: 'E1', montant_total: 100_000, statut: 'Annulée' }),
        f({ numero_evenement: 'E1', montant_total: '??', statut: 'Planifié' }),
      ],
      missions: [f({ numero_evenement: 'E2', montant_total: 150_000, statut: 'Planifiée' })],
      caisse: [
        f({ numero_evenement: 'E1', type_mouvement: 'Sortie — Achat', montant_mvt: 200_000, statut: 'Validé' }),
        f({ numero_evenement: 'E1', type_mouvement: 'Entrée — Acompte', montant_mvt: 1_000_000, statut: 'Validé' }),
      ],
    };
    const d = douzeMois(t, '2027-02-10');
    const parMois = Object.fromEntries(d.mois.map((m) => [m.mois, [m.recette, m.couts, m.marge, m.evenements]]));
    expect(parMois['2026-12']).toEqual([3_000_000, 1_100_000, 1_900_000, 1]);
    // A cancelled event earns nothing, what was spent on it stays a cost.
    expect(parMois['2027-01']).toEqual([0, 150_000, -150_000, 1]);
    expect(parMois['2026-03']).toEqual([0, 0, 0, 0]);
    expect(d.sansTotal.map((e) => e.numero_evenement)).toEqual(['E3']);
    expect(d.sansDate.map((e) => e.numero_evenement)).toEqual(['E4']);
    expect(d.lignesIllisibles).toBe(1);

    const doc = descriptionBilanMensuel(d, { nomOrganisme: 'Test' } as never, 'FCFA', new Date(2027, 1, 10));
    expect(doc.titre).toBe('Bilan mensuel');
    expect(doc.ligneTotaux).toEqual(['Total 12 mois', '2', '3 000 000 FCFA', '1 250 000 FCFA', '1 750 000 FCFA', '58,3 %']);
    expect(doc.lignes[9]).toEqual(['Décembre 2026', '1', '3 000 000 FCFA', '1 100 000 FCFA', '1 900 000 FCFA', '63,3 %']);
  });

  it('follows a changed, added or removed linked line after a first computation, as kept tables patch them', () => {
    const e = f({ numero_evenement: 'E1', date_evenement: '20/12/2026', montant_total: 1_000_000, statut: 'Confirmé' });
    const achat = f({ numero_evenement: 'E1', type_mouvement: 'Sortie — Achat', montant_mvt: 200_000, statut: 'Validé' });
    const plat = f({ numero_evenement: 'E1', montant_total: 300_000, statut: 'Planifié' });
    const couts = (t: Partial<TablesTableau>) => douzeMois({ ...vide, evenements: [e], ...t }, '2026-12-20').mois[11].couts;
    expect(couts({ caisse: [achat], cuisine: [plat] })).toBe(500_000);
    // Each case starts from figures already computed for the same event object.
    const cas: [string, Partial<TablesTableau>, number][] = [
      ['line changed (a new object)', { caisse: [{ ...achat, montant_mvt: 250_000 }], cuisine: [plat] }, 550_000],
      ['line added', { caisse: [achat], cuisine: [plat, f({ numero_evenement: 'E1', montant_total: 1, statut: 'Planifié' })] }, 500_001],
      ['line removed', { caisse: [achat] }, 200_000],
      ['line cancelled', { caisse: [achat], cuisine: [{ ...plat, statut: 'Annulée' }] }, 200_000],
      ['nothing changed', { caisse: [achat], cuisine: [plat] }, 500_000],
    ];
    for (const [quoi, t, attendu] of cas) expect(couts(t), quoi).toBe(attendu);
  });
});

describe('rules over kept tables', () => {
  it('follow each new version of a table, whatever was computed over the previous one', () => {
    const evt = f({
      numero_evenement: 'E1',
      date_evenement: '14/12/2026',
      statut: 'Confirmé',
      reste_a_payer: 400_000,
      montant_total: 1_000_000,
    });
    const run = f({
      numero_evenement: 'E1',
      designation: 'Buffet',
      date_preparation: '20/12/2026',
      statut: 'Planifié',
      montant_total: 100_000,
    });
    const mvt = f({
      numero_evenement: 'E1',
      date_mvt: '02/12/2026',
      type_mouvement: 'Sortie — Achat',
      mode_paiement: 'Espèces',
      montant_mvt: 50_000,
      statut: 'Validé',
    });
    const riz = f({ designation: 'Riz', quantite_stock: 30, seuil_alerte: 10 });
    const base: TablesTableau = { evenements: [evt], cuisine: [run], stocks: [riz], missions: [], caisse: [mvt] };
    const lire = (t: TablesTableau) => ({
      aVenir: aVenir(t, '2026-12-13').map((e) => `${e.iso} ${e.genre}`),
      aEncaisser: recouvrement(t.evenements).total,
      caisse: [caisseDuMois(t.caisse, '2026-12').sorties, caisseDuMois(t.caisse, '2026-11').sorties],
      alertes: alertesStock(t.stocks).map((x) => x.designation),
      couts: douzeMois(t, '2026-12-13').mois[11].couts,
    });
    expect(lire(base)).toEqual({ aVenir: ['2026-12-14 evenement'], aEncaisser: 400_000, caisse: [50_000, 0], alertes: [], couts: 150_000 });
    // Each version is the previous tables with one table replaced by a new array, as a save patches a kept table.
    const versions: [string, Partial<TablesTableau>, Partial<ReturnType<typeof lire>>][] = [
      [
        'kitchen run moved into the week',
        { cuisine: [{ ...run, date_preparation: '15/12/2026' }] },
        { aVenir: ['2026-12-14 evenement', '2026-12-15 cuisine'] },
      ],
      ['event cancelled', { evenements: [{ ...evt, statut: 'Annulée' }] }, { aVenir: ['2026-12-15 cuisine'], aEncaisser: 0 }],
      [
        'purchase moved to November and raised',
        { caisse: [{ ...mvt, date_mvt: '28/11/2026', montant_mvt: 70_000 }] },
        { caisse: [0, 70_000], couts: 170_000 },
      ],
      [
        'purchase added',
        { caisse: [{ ...mvt, date_mvt: '28/11/2026', montant_mvt: 70_000 }, mvt] },
        { caisse: [50_000, 70_000], couts: 220_000 },
      ],
      ['stock run low', { stocks: [{ ...riz, quantite_stock: 4 }] }, { alertes: ['Riz'] }],
    ];
    let t = base;
    let attendu = lire(base);
    for (const [quoi, change, effet] of versions) {
      t = { ...t, ...change };
      attendu = { ...attendu, ...effet };
      expect(lire(t), quoi).toEqual(attendu);
    }
  });
});
