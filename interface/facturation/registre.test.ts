import Dexie from 'dexie';
import { beforeEach, describe, expect, it } from 'vitest';
import { lireJournalRecent, verifierJournal } from '../data/journal/journal';
import { STRUCTURE_DEFAUT } from '../data/profil/structure';
import { NOM_BASE, ecrireParametre, fermerBase } from '../data/store/base';
import { formaterNumero, lireNumero, rangSuivant } from '../documents/client/numerotation';
import { avoirAEmettre, factureAEmettre, factureEnCours, type PieceFacturation } from '../documents/client/piece';
import { CLE_SEQUENCES, emettrePiece, lirePieces, MESSAGE_DEJA_AVOIR, MESSAGE_DEJA_FACTURE } from './registre';

const LE = (iso: string) => new Date(`${iso}T10:00:00`);

const facture = (id: string, total = 1000000, paye = 400000) =>
  factureAEmettre({
    evenement: { id, numero_evenement: `EVE-${id}`, client_nom: 'Client', date_evenement: '12/12/2026' },
    chiffrage: {
      lignes: [{ designation: 'Formule', quantite: '100 convives', prixUnitaire: total / 100, montant: total }],
      totalHT: total,
      total,
    },
    reglements: paye > 0 ? [{ reference: 'CAI-1', date: '01/12/2026', mode: 'Espèces', payeur: 'Client', montant: paye }] : [],
    reglages: { numerosMobileMoney: '', compteBancaire: '' },
    structure: STRUCTURE_DEFAUT,
    devise: 'FCFA',
    emetteur: 'patron',
  });

describe('numbering rules', () => {
  it.each([
    ['facture', 2026, 1, 'FAC-2026-0001'],
    ['avoir', 2026, 12, 'AV-2026-0012'],
    ['facture', 2027, 10000, 'FAC-2027-10000'],
  ] as const)('%s %d #%d → %s', (genre, annee, rang, numero) => {
    expect(formaterNumero(genre, annee, rang)).toBe(numero);
    expect(lireNumero(numero)).toEqual({ genre, annee, rang });
  });

  it.each([
    [undefined, 1],
    [{ 'FAC-2026': 7 }, 8],
    [{ 'FAC-2025': 7 }, 1],
    [{ 'FAC-2026': 'sept' }, 1],
    [{ 'AV-2026': 3 }, 1],
  ])('next rank from %o is %d', (compteurs, rang) => expect(rangSuivant(compteurs, 'facture', 2026)).toBe(rang));
});

describe('emettrePiece', () => {
  beforeEach(async () => {
    fermerBase();
    await Dexie.delete(NOM_BASE);
  });

  it('numbers per year across the year end, credit notes on their own sequence, each with its journal entry', async () => {
    const a = await emettrePiece(facture('a'), LE('2026-12-30'));
    const b = await emettrePiece(facture('b', 500000, 0), LE('2026-12-31'));
    const c = await emettrePiece(facture('c'), LE('2027-01-01'));
    const av = await emettrePiece(avoirAEmettre(a, 'Date reportée', 'patron', STRUCTURE_DEFAUT), LE('2027-01-02'));
    expect([a.numero, b.numero, c.numero, av.numero]).toEqual(['FAC-2026-0001', 'FAC-2026-0002', 'FAC-2027-0001', 'AV-2027-0001']);
    expect([a.dateEmission, av.factureReference, av.motif]).toEqual(['30/12/2026', 'FAC-2026-0001', 'Date reportée']);
    const journal = (await lireJournalRecent()).reverse();
    expect(journal.map((e) => [e.action, e.cible, e.details])).toEqual([
      ['EMISSION_FACTURE', 'FAC-2026-0001', 'evenement=EVE-a;total=1000000;regle=400000;solde=600000'],
      ['EMISSION_FACTURE', 'FAC-2026-0002', 'evenement=EVE-b;total=500000;regle=0;solde=500000'],
      ['EMISSION_FACTURE', 'FAC-2027-0001', 'evenement=EVE-c;total=1000000;regle=400000;solde=600000'],
      ['EMISSION_AVOIR', 'AV-2027-0001', 'facture=FAC-2026-0001;montant=1000000'],
    ]);
    expect((await verifierJournal()).intact).toBe(true);
  });

  it('gives two tabs issuing at the same moment two consecutive numbers, never the same', async () => {
    const emises = await Promise.all(['a', 'b', 'c', 'd', 'e'].map((id) => emettrePiece(facture(id), LE('2026-12-14'))));
    const numeros = emises.map((p) => p.numero).sort();
    expect(numeros).toEqual(['FAC-2026-0001', 'FAC-2026-0002', 'FAC-2026-0003', 'FAC-2026-0004', 'FAC-2026-0005']);
    const journal = await lireJournalRecent();
    expect(journal.map((e) => e.cible).sort()).toEqual(numeros);
    expect((await lirePieces()).map((p) => p.numero).sort()).toEqual(numeros);
  });

  it('refuses a second open invoice for one event and a second credit note for one invoice, without using a number', async () => {
    const [a, double] = await Promise.allSettled([
      emettrePiece(facture('a'), LE('2026-12-14')),
      emettrePiece(facture('a'), LE('2026-12-14')),
    ]);
    expect(a.status).toBe('fulfilled');
    expect(double).toMatchObject({ status: 'rejected', reason: { message: MESSAGE_DEJA_FACTURE('FAC-2026-0001') } });
    const premiere = (a as PromiseFulfilledResult<PieceFacturation>).value;
    await emettrePiece(avoirAEmettre(premiere, 'Erreur de tarif', 'patron', STRUCTURE_DEFAUT), LE('2026-12-14'));
    await expect(emettrePiece(avoirAEmettre(premiere, 'Encore', 'patron', STRUCTURE_DEFAUT), LE('2026-12-14'))).rejects.toThrow(
      MESSAGE_DEJA_AVOIR('FAC-2026-0001'),
    );
    // Cancelled by its credit note, the event can be invoiced again: next number, no gap.
    const nouvelle = await emettrePiece(facture('a', 1200000), LE('2026-12-15'));
    expect(nouvelle.numero).toBe('FAC-2026-0002');
    expect(factureEnCours(await lirePieces(), 'a')?.numero).toBe('FAC-2026-0002');
    expect((await lireJournalRecent()).length).toBe(3);
  });

  it('never gives a number twice when the counter was lost', async () => {
    await emettrePiece(facture('a'), LE('2026-12-14'));
    await ecrireParametre(CLE_SEQUENCES, {});
    expect((await emettrePiece(facture('b'), LE('2026-12-14'))).numero).toBe('FAC-2026-0002');
  });
});
