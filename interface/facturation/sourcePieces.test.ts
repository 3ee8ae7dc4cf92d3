import { describe, expect, it } from 'vitest';
import { STRUCTURE_DEFAUT } from '../data/profil/structure';
import { avoirAEmettre, factureAEmettre, type PieceFacturation } from '../documents/client/piece';
import { piecesRecues, sourcePieces } from './sourcePieces';

const emise = (numero: string, horodatage: string): PieceFacturation => ({
  ...factureAEmettre({
    evenement: { id: 'e1', numero_evenement: 'EVE-1', client_nom: 'Client' },
    chiffrage: { lignes: [], totalHT: 1000, total: 1000 },
    reglements: [],
    reglages: { numerosMobileMoney: '', compteBancaire: '' },
    structure: STRUCTURE_DEFAUT,
    devise: 'FCFA',
    emetteur: 'patron',
  }),
  numero,
  annee: 2026,
  rang: Number(numero.slice(-4)),
  dateEmission: '01/12/2026',
  horodatage,
});

describe('where the pieces come from', () => {
  it.each([
    [{ collaborateur: false, formation: false }, { type: 'registre' }],
    [{ collaborateur: false, formation: true }, null],
    [{ collaborateur: true, formation: true, recues: [1] }, null],
    [
      { collaborateur: true, formation: false, recues: [1] },
      { type: 'recues', pieces: [1] },
    ],
    [
      { collaborateur: true, formation: false },
      { type: 'recues', pieces: [] },
    ],
  ])('%j → %j', (entree, attendu) => expect(sourcePieces(entree)).toEqual(attendu));

  it('a received copy keeps the pieces a document can be drawn from, in their order of issue', () => {
    const premiere = emise('FAC-2026-0001', '2026-12-01T09:00:00.000Z');
    const seconde = emise('FAC-2026-0002', '2026-12-02T09:00:00.000Z');
    const avoir: PieceFacturation = {
      ...avoirAEmettre(premiere, 'Erreur', 'patron', STRUCTURE_DEFAUT),
      numero: 'AV-2026-0001',
      annee: 2026,
      rang: 1,
      dateEmission: '03/12/2026',
      horodatage: '2026-12-03T09:00:00.000Z',
    };
    const { chiffrage: _c, ...sansChiffrage } = premiere;
    const illisibles = [
      null,
      'FAC-2026-0009',
      sansChiffrage,
      { ...premiere, genre: 'devis' },
      { ...premiere, numero: '' },
      { ...premiere, evenement: { numero: 'EVE-1' } },
      { ...premiere, chiffrage: { lignes: [], totalHT: 1000, total: '1000' } },
    ];
    expect(piecesRecues([avoir, seconde, ...illisibles, premiere]).map((p) => p.numero)).toEqual([
      'FAC-2026-0001',
      'FAC-2026-0002',
      'AV-2026-0001',
    ]);
  });
});
