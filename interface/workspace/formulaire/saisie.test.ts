import { describe, expect, it } from 'vitest';
import { module1, module2, module3, module4 } from '../../data/modules/index';
import { ANNEE_MAX, ANNEE_MIN, dateChoisie, decalerAnnees, grilleMois, moisOuverture } from './calendrier';
import { champsCreationRapide, preparerCreationRapide, valeursCreationRapide } from './creationRapide';
import { changerValeur, ficheAEnregistrer, nombresInexacts, valeursCalculees } from './saisie';

const evenements = [{ id: 'e1', numero_evenement: 'EVE-2026-011', prix_unitaire: 15000 }];

describe('form values', () => {
  it('copies the chosen event price into a mission, and nothing for an unknown number', () => {
    const v = changerValeur(module4, { prix_unitaire: 9000 }, 'numero_evenement', 'EVE-2026-011 ', evenements);
    expect(v).toMatchObject({ numero_evenement: 'EVE-2026-011 ', prix_unitaire: 15000 });
    const w = changerValeur(module2, { prix_unitaire: 9000 }, 'numero_evenement', 'EVE-2099-000', evenements);
    expect(w).toEqual({ numero_evenement: 'EVE-2099-000', prix_unitaire: 9000 });
  });

  // Restores, packages and collaborators may bring a price kept as text: the unit cost must stay a number.
  it.each([
    ['15 000', 15000],
    ['12\u202f500', 12500],
    [9500, 9500],
    ['', 4800],
    ['   ', 4800],
    ['sur devis', 4800],
    [null, 4800],
  ])('an event price of %j gives the unit cost %j', (prix, attendu) => {
    const v = changerValeur(module2, { prix_unitaire: 4800 }, 'numero_evenement', 'EVE-1', [
      { id: 'e', numero_evenement: 'EVE-1', prix_unitaire: prix },
    ]);
    expect(v.prix_unitaire).toBe(attendu);
    expect(valeursCalculees(module2, { ...v, quantite: 2 }).montant_total).toBe(attendu * 2);
  });

  it('recomputes totals live and floors the balance at zero', () => {
    const v = valeursCalculees(module1, { quantite: 200, prix_unitaire: 15000, montant_verse: 4000000 });
    expect(v.montant_total).toBe(3000000);
    expect(v.reste_a_payer).toBe(0);
  });

  it('refuses a typed or computed number past exact storage, at the limit it is kept', () => {
    const limite = Number.MAX_SAFE_INTEGER;
    expect(nombresInexacts(module1, valeursCalculees(module1, { quantite: 1, prix_unitaire: limite, montant_verse: 0 }))).toEqual({});
    // Two numbers the boxes accept, whose product is past the limit.
    expect(
      nombresInexacts(module1, valeursCalculees(module1, { quantite: 123456789, prix_unitaire: 987654321, montant_verse: 0 })),
    ).toEqual({
      montant_total:
        'Le champ « Montant total devis (FCFA) » dépasse 9 007 199 254 740 991 : ce nombre ne peut pas être enregistré exactement.',
      reste_a_payer:
        'Le champ « Solde restant à payer (FCFA) » dépasse 9 007 199 254 740 991 : ce nombre ne peut pas être enregistré exactement.',
    });
    expect(Object.keys(nombresInexacts(module3, { quantite_stock: -1e17 }))).toEqual(['quantite_stock']);
    expect(
      preparerCreationRapide(module1, {
        ...valeursCreationRapide(module1),
        client_nom: 'C',
        telephone_client: '1',
        lieu_reception: 'L',
        quantite: 1e9,
        prix_unitaire: 1e9,
        montant_verse: 0,
      }),
    ).toMatchObject({
      ok: false,
      message: expect.stringContaining('Montant total devis (FCFA)'),
    });
  });

  it('saves computed values, never as a sample, with the edited id only in edition', () => {
    const valeurs = { id: 'ancien', quantite: 2, prix_unitaire: 10, est_exemple: true };
    expect(ficheAEnregistrer(module1, valeurs, null)).not.toHaveProperty('id');
    expect(ficheAEnregistrer(module1, valeurs, 'x')).toMatchObject({ id: 'x', est_exemple: false, montant_total: 20 });
  });
});

describe('calendar panel', () => {
  it('opens on the value month, else today, within the offered years', () => {
    expect(moisOuverture('12/12/2026')).toEqual({ annee: 2026, mois: 11 });
    expect(moisOuverture('31/02/2026', new Date(2030, 4, 2))).toEqual({ annee: 2030, mois: 4 });
    expect(moisOuverture('01/01/1901')).toEqual({ annee: ANNEE_MIN, mois: 0 });
  });

  it('jumps ten years without leaving 1920–2050', () => {
    expect(decalerAnnees({ annee: 2045, mois: 3 }, 10).annee).toBe(ANNEE_MAX);
    expect(decalerAnnees({ annee: 1925, mois: 3 }, -10).annee).toBe(ANNEE_MIN);
    expect(decalerAnnees({ annee: 2000, mois: 3 }, 10).annee).toBe(2010);
  });

  it('starts weeks on Monday', () => {
    // 1 December 2026 is a Tuesday; February 2026 starts on a Sunday.
    expect(grilleMois({ annee: 2026, mois: 11 }).slice(0, 3)).toEqual([null, 1, 2]);
    const fevrier = grilleMois({ annee: 2026, mois: 1 });
    expect(fevrier.filter((j) => j === null)).toHaveLength(6);
    expect(fevrier.at(-1)).toBe(28);
    expect(grilleMois({ annee: 2028, mois: 1 }).at(-1)).toBe(29);
    expect(dateChoisie({ annee: 2026, mois: 0 }, 5)).toBe('05/01/2026');
  });
});

describe('quick creation of an event', () => {
  it('shows the first six plain fields and every required one without a default', () => {
    const champs = champsCreationRapide(module1, valeursCreationRapide(module1)).map((c) => c.cle);
    expect(champs).toEqual([
      'numero_evenement',
      'type_evenement',
      'client_nom',
      'telephone_client',
      'date_evenement',
      'heure_service',
      'lieu_reception',
      'quantite',
      'prix_unitaire',
      'montant_verse',
    ]);
  });

  it('stops at the first message, and stores a full computed record once filled', () => {
    const v = valeursCreationRapide(module1);
    expect(preparerCreationRapide(module1, v)).toEqual({ ok: false, message: 'Le champ « Client ou entreprise » est obligatoire.' });
    expect(preparerCreationRapide(module1, { ...v, date_evenement: '31/02/2026' })).toMatchObject({ ok: false });
    const plein = { ...v, client_nom: 'C', telephone_client: '1', lieu_reception: 'L', quantite: 10, prix_unitaire: 100, montant_verse: 0 };
    expect(preparerCreationRapide(module1, { ...plein, date_evenement: '31/02/2026' })).toEqual({
      ok: false,
      message: "Date de l'événement : La date 31/02/2026 n'existe pas dans le calendrier.",
    });
    const r = preparerCreationRapide(module1, plein);
    expect(r).toMatchObject({ ok: true, fiche: { montant_total: 1000, reste_a_payer: 1000, est_exemple: false } });
  });
});
