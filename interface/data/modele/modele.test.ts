import { describe, expect, it } from 'vitest';
import { module1, module2, module3, module4, module5, MODULES } from '../modules/index';
import { cleAffichage } from './cleAffichage';
import { estChampMontant } from './champs';
import { appliquerSaisieReference } from './reference';
import { couleurStatut } from './statut';
import type { DefinitionModule, Valeurs } from './types';
import { premierMessageCreationRapide, validerFiche } from './validation';
import { appliquerBrouillon, recalculer, valeursParDefaut } from './valeurs';

describe('new record values', () => {
  it('proposes the reference, today, the first options (the initial status) and empty texts', () => {
    const v = valeursParDefaut(module1, new Date(2026, 10, 20));
    expect(v.numero_evenement).toMatch(/^EVE-\d{4}-\d{4}$/);
    expect(v.type_evenement).toBe('Mariage');
    expect(v.statut).toBe('Devis envoyé');
    expect(v.quantite).toBe('');
    expect(v.observations).toBe('');
    expect(Object.keys(v)).toEqual(module1.champs.map((c) => c.cle));
  });

  it('proposes each module its own prefix', () => {
    const prefixes = MODULES.map((m) => String(valeursParDefaut(m)[m.champs[0].cle]).slice(0, 4));
    expect(prefixes).toEqual(['EVE-', 'MEN-', 'ART-', 'SER-', 'CAI-']);
  });

  it('starts each module at the beginning of its life cycle, never at a status that counts as done', () => {
    expect(MODULES.map((m) => valeursParDefaut(m).statut)).toEqual(['Devis envoyé', 'Planifié', 'Disponible', 'Planifiée', 'Validé']);
  });

  it('takes today for a date field without auto', () => {
    const def: DefinitionModule = { ...module1, champs: [{ cle: 'd', libelle: 'D', type: 'date' }] };
    expect(valeursParDefaut(def, new Date(2026, 1, 3)).d).toBe('03/02/2026');
  });

  it('lets a draft override values that it actually holds', () => {
    const v = appliquerBrouillon({ a: '1', b: '2', c: '3' }, { a: 'x', b: '', c: null, d: 0 });
    expect(v).toEqual({ a: 'x', b: '2', c: '3', d: 0 });
  });
});

describe('calculated fields', () => {
  it.each([
    [{ quantite: 200, prix_unitaire: 15000, montant_verse: 1800000 }, 3000000, 1200000],
    [{ quantite: 10, prix_unitaire: 1000, montant_verse: 50000 }, 10000, 0],
    [{ quantite: -5, prix_unitaire: 1000, montant_verse: 0 }, 0, 0],
    [{ quantite: '200', prix_unitaire: ' 15000 ', montant_verse: '' }, 3000000, 3000000],
    [{ quantite: 'beaucoup', prix_unitaire: 15000 }, 0, 0],
    [{}, 0, 0],
  ])('event %j has total %i and balance %i', (v, total, reste) => {
    const r = recalculer(module1, v);
    expect([r.montant_total, r.reste_a_payer]).toEqual([total, reste]);
  });

  it('evaluates in definition order over one object', () => {
    const def: DefinitionModule = {
      ...module1,
      champs: [
        { cle: 'a', libelle: 'A', type: 'calcule', calcule: (v) => Number(v.x) * 2 },
        { cle: 'b', libelle: 'B', type: 'calcule', calcule: (v) => Number(v.a) + 1 },
      ],
    };
    expect(recalculer(def, { x: 5, a: 0 })).toEqual({ x: 5, a: 10, b: 11 });
  });

  it('overwrites a stale stored total', () => {
    expect(recalculer(module2, { quantite: 2, prix_unitaire: 3, montant_total: 999 }).montant_total).toBe(6);
  });
});

describe('display key', () => {
  it.each<[Valeurs, string]>([
    [{ id: 'u1', numero_evenement: ' EVE-2026-011 ', designation: 'Riz' }, 'EVE-2026-011'],
    [{ id: 'u1', numero_evenement: '   ', designation: ' Riz ' }, 'Riz'],
    [{ id: 'u1', reference_article: 'MAT-1', designation: 'Chafing' }, 'Chafing'],
    [{ id: 'u1', nom_complet: 'Awa', designation: 'x' }, 'Awa'],
    [{ id: 'u1', libelle: 'L', numero: 'N' }, 'L'],
    [{ id: 'u1', numero: 42 }, '42'],
    [{ id: 'u1', reference_mvt: 'CAI-1', numero_evenement: '' }, 'u1'],
    [{ reference_mvt: 'CAI-1', tiers_nom: 'X' }, 'CAI-1'],
    [{ tiers_nom: 'X', code_x: ' ', reference_y: 'R', numero_z: 'N' }, 'R'],
    [{ tiers_nom: 'X' }, ''],
  ])('%j → %j', (v, attendu) => expect(cleAffichage(v)).toBe(attendu));
});

describe('reference fields', () => {
  const evenements = [
    { id: 'e1', numero_evenement: 'EVE-2026-011', prix_unitaire: 15000 },
    { id: 'e2', numero_evenement: 'EVE-2026-012' },
  ];

  it('copies the event price into the unit cost when the key matches', () => {
    const v = appliquerSaisieReference(module2, { prix_unitaire: 4800 }, 'numero_evenement', 'EVE-2026-011', evenements);
    expect(v).toEqual({ prix_unitaire: 15000, numero_evenement: 'EVE-2026-011' });
  });

  it('keeps the unit cost when nothing matches or the event has no price', () => {
    for (const saisie of ['EVE-2026-01', 'EVE-2026-012'])
      expect(appliquerSaisieReference(module2, { prix_unitaire: 4800 }, 'numero_evenement', saisie, evenements).prix_unitaire).toBe(4800);
  });

  it('does not add a field the module lacks', () => {
    const sansPrix: DefinitionModule = { ...module5, champs: module5.champs.filter((c) => c.cle !== 'prix_unitaire') };
    expect(appliquerSaisieReference(sansPrix, {}, 'numero_evenement', 'EVE-2026-011', evenements)).not.toHaveProperty('prix_unitaire');
  });

  it("gives a record being created the event's date, client and place where it still holds its defaults", () => {
    const evenement = {
      numero_evenement: 'EVE-2026-0042',
      date_evenement: '20/06/2027',
      client_nom: 'Ngono Marie',
      lieu_reception: 'Salle Horizon',
    };
    const defauts = { date_mission: '14/12/2026', adresse_livraison: '', date_mvt: '14/12/2026', tiers_nom: '' };
    const lier = (def: DefinitionModule, valeurs: Valeurs) =>
      appliquerSaisieReference(def, valeurs, 'numero_evenement', 'EVE-2026-0042', [evenement], defauts);
    expect(lier(module4, { ...defauts })).toMatchObject({ date_mission: '20/06/2027', adresse_livraison: 'Salle Horizon' });
    expect(lier(module2, { date_preparation: '' })).toMatchObject({ date_preparation: '20/06/2027' });
    // The cash movement keeps the day it is typed; its third party is the client.
    expect(lier(module5, { ...defauts })).toMatchObject({ date_mvt: '14/12/2026', tiers_nom: 'Ngono Marie' });
    // What the user typed, and any record being edited, keeps its values.
    expect(lier(module4, { ...defauts, date_mission: '19/06/2027', adresse_livraison: 'Cour arrière' })).toMatchObject({
      date_mission: '19/06/2027',
      adresse_livraison: 'Cour arrière',
    });
    const enEdition = appliquerSaisieReference(module4, { ...defauts }, 'numero_evenement', 'EVE-2026-0042', [evenement]);
    expect(enEdition).toMatchObject({ date_mission: '14/12/2026', adresse_livraison: '' });
  });
});

describe('validation', () => {
  const valide = () => recalculer(module1, { ...module1.exemples[0] });

  it('accepts a complete record and a 0 in a required number', () => {
    expect(validerFiche(module1, valide())).toEqual({});
    expect(validerFiche(module1, { ...valide(), quantite: 0, montant_verse: 0 })).toEqual({});
  });

  it('gives one message per field, in priority order', () => {
    const erreurs = validerFiche(module1, {
      ...valide(),
      client_nom: '   ',
      date_evenement: '31/02/2026',
      quantite: -1,
      prix_unitaire: '',
      heure_service: '',
    });
    expect(erreurs).toEqual({
      client_nom: 'Le champ « Client ou entreprise » est obligatoire.',
      date_evenement: "La date 31/02/2026 n'existe pas dans le calendrier.",
      quantite: 'Le champ « Nombre de convives » ne peut pas être négatif.',
      prix_unitaire: 'Le champ « Tarif par convive (FCFA) » est obligatoire.',
    });
  });

  it('checks an optional date only when filled, and the format first', () => {
    const v = recalculer(module3, { ...module3.exemples[0] });
    expect(validerFiche(module3, { ...v, date_inventaire: '' })).toEqual({});
    expect(validerFiche(module3, { ...v, date_inventaire: '1/2/26' })).toEqual({
      date_inventaire: 'Format attendu : JJ/MM/AAAA (ex. 20/11/2026).',
    });
  });

  it('skips fields hidden by afficheSi', () => {
    const def: DefinitionModule = {
      ...module1,
      champs: [{ cle: 'x', libelle: 'X', type: 'texte', obligatoire: true, afficheSi: () => false }],
    };
    expect(validerFiche(def, {})).toEqual({});
  });

  it.each([
    [{ client_nom: '', date_evenement: '31/02/2026' }, 'Le champ « Client ou entreprise » est obligatoire.'],
    [{ date_evenement: '31/02/2026', quantite: -3 }, "Date de l'événement : La date 31/02/2026 n'existe pas dans le calendrier."],
    [{ date_evenement: '' }, "Le champ « Date de l'événement » est obligatoire."],
    [{}, undefined],
  ])('quick create with %j shows %j', (changes, message) => {
    expect(premierMessageCreationRapide(module1, { ...valide(), ...changes })).toBe(message);
  });
});

describe('status colours', () => {
  it.each([
    ['Confirmé', 'vert'],
    ['Validé', 'vert'],
    ['Validé qualité', 'vert'],
    ['Terminée & Matériel repris', 'vert'],
    ['Payé', 'vert'],
    ['En attente', 'orange'],
    ['En cours sur site', 'orange'],
    ['Stock bas', 'orange'],
    ['Planifié', 'orange'],
    ['Planifiée', 'orange'],
    ['Annulée', 'rouge'],
    ['Archivé', 'gris'],
    ['', 'neutre'],
  ])('%j is %s', (statut, couleur) => expect(couleurStatut(statut)).toBe(couleur));

  it('leaves the other statuses of the five modules neutral', () => {
    const colores = new Set([
      'Confirmé',
      'Validé',
      'Validé qualité',
      'Terminée & Matériel repris',
      'En attente',
      'En cours sur site',
      'Stock bas',
      'Planifié',
      'Planifiée',
      'Annulée',
    ]);
    const autres = MODULES.flatMap((m) => m.champs.filter((c) => c.type === 'statut').flatMap((c) => c.options ?? [])).filter(
      (s) => !colores.has(s),
    );
    expect(autres).toHaveLength(10);
    for (const s of autres) expect([s, couleurStatut(s)]).toEqual([s, 'neutre']);
  });
});

describe('amount fields', () => {
  it('names the amount fields of the five modules', () => {
    const montants = MODULES.map((m) => m.champs.filter(estChampMontant).map((c) => c.cle));
    expect(montants).toEqual([
      ['prix_unitaire', 'montant_total', 'montant_verse', 'reste_a_payer'],
      ['prix_unitaire', 'montant_total'],
      ['prix_unitaire', 'valeur_stock'],
      ['prix_unitaire', 'montant_total'],
      ['montant_mvt'],
    ]);
  });

  it('does not count a calculated field without an amount word', () => {
    expect(estChampMontant({ cle: 'nb_portions', libelle: 'N', type: 'calcule' })).toBe(false);
    expect(estChampMontant({ cle: 'quantite', libelle: 'Q', type: 'entier' })).toBe(false);
  });
});
