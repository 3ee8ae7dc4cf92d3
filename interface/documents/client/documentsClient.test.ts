import { describe, expect, it } from 'vitest';
import { STRUCTURE_DEFAUT } from '../../data/profil/structure';
import { module1, module2, module4, module5 } from '../../data/modules/index';
import { factureAEmettre, type PieceFacturation } from './piece';
import { descriptionDevis } from './devis';
import { descriptionPiece } from './facture';
import { chiffrer } from './prestations';
import { descriptionRecu } from './recu';
import { REGLAGES_CLIENT_DEFAUT } from './reglages';
import { reglementsRecus } from './reglements';

const [MARIAGE] = module1.exemples.map((v, i) => ({ id: `ex-module1-${i + 1}`, ...v, montant_total: 3000000 }));
const CAISSE = module5.exemples;
const R = {
  ...REGLAGES_CLIENT_DEFAUT,
  numerosMobileMoney: 'MTN Mobile Money : 06 000 00 10',
  compteBancaire: 'BCI Brazzaville 30012 00001 12345678901 23',
};

describe('descriptionDevis', () => {
  const d = descriptionDevis({
    evenement: MARIAGE,
    cuisine: module2.exemples,
    missions: module4.exemples,
    reglages: R,
    structure: STRUCTURE_DEFAUT,
    devise: 'FCFA',
    maintenant: new Date(2026, 9, 1),
  });

  it('states the client, the event, the lines, the schedule and the agreement box', () => {
    expect(d.encadres).toEqual([
      { titre: 'Client', lignes: ['Famille Aubry & Delorme', 'Tél. / WhatsApp : +242 06 000 00 01'] },
      {
        titre: 'Événement',
        lignes: ['Mariage — dossier EVE-2026-011', 'Le 12/12/2026 à 19:30', 'Salle Horizon, Brazzaville', '200 convives'],
      },
    ]);
    expect(d.lignes).toEqual([
      ['Mariage — Buffet Prestige Complet', '200 convives', '15 000 FCFA', '3 000 000 FCFA'],
      ['Poulet fermier braisé, capitaine au four & riz parfumé', '200 portions', '', 'Inclus'],
      ['Buffet verrines exotiques & pièce montée fruits frais', '200 portions', '', 'Inclus'],
      ['Service en salle complet', '10 agents', '', 'Inclus'],
    ]);
    expect(d.ligneTotaux).toEqual(['Total', '', '', '3 000 000 FCFA']);
    expect(d.sections?.[0].lignes).toEqual([
      'Acompte (50 %) : 1 500 000 FCFA, à régler au plus tard le 12/11/2026.',
      'Solde : 1 500 000 FCFA, à régler au plus tard le 10/12/2026.',
      'Arrêté le présent devis à la somme de trois millions de francs CFA (3 000 000 FCFA).',
    ]);
    expect(d.sections?.map((s) => s.titre)).toEqual(['Acompte et solde', 'Validité', 'Conditions', 'Coordonnées de paiement']);
    expect(d.accordClient?.titre).toBe('Bon pour accord');
  });
});

describe('descriptionPiece', () => {
  const piece = (taux: number): PieceFacturation => ({
    ...factureAEmettre({
      evenement: MARIAGE,
      chiffrage: chiffrer(MARIAGE, [], [], { ...R, tauxTaxe: taux }),
      reglements: reglementsRecus(MARIAGE, CAISSE),
      reglages: R,
      structure: STRUCTURE_DEFAUT,
      devise: 'FCFA',
      emetteur: 'patron',
    }),
    numero: 'FAC-2026-0001',
    annee: 2026,
    rang: 1,
    dateEmission: '14/12/2026',
    horodatage: '2026-12-14T10:00:00.000Z',
  });

  it('lists the payments received and the balance due, with a tax line only when a rate is set', () => {
    const sans = descriptionPiece(piece(0), STRUCTURE_DEFAUT);
    expect(sans.titre).toBe('Facture n° FAC-2026-0001');
    expect(sans.lignes).toHaveLength(1);
    expect(sans.ligneTotaux).toEqual(['Total de la facture', '', '', '3 000 000 FCFA']);
    expect(sans.sections?.find((s) => s.titre === 'Règlements reçus')?.lignes).toEqual([
      '26/11/2026 — Virement bancaire — CAI-2026-101 : 1 800 000 FCFA',
      'Total réglé : 1 800 000 FCFA',
    ]);
    expect(sans.sections?.find((s) => s.titre === 'Solde dû')?.lignes[0]).toBe('Reste à payer : 1 200 000 FCFA');

    const avec = descriptionPiece(piece(18), STRUCTURE_DEFAUT);
    expect(avec.lignes.slice(1)).toEqual([
      ['Total hors taxes', '', '', '3 000 000 FCFA'],
      ['TVA 18 %', '', '', '540 000 FCFA'],
    ]);
    expect(avec.ligneTotaux).toEqual(['Total de la facture TTC', '', '', '3 540 000 FCFA']);
    expect(avec.sections?.find((s) => s.titre === 'Solde dû')?.lignes[0]).toBe('Reste à payer : 1 740 000 FCFA');
  });
});

describe('descriptionRecu', () => {
  it('writes the amount in words and what the event still owes after it', () => {
    const d = descriptionRecu({
      mouvement: CAISSE[0],
      evenement: MARIAGE,
      mouvements: CAISSE,
      reglages: R,
      structure: STRUCTURE_DEFAUT,
      devise: 'FCFA',
    });
    expect([d.titre, d.reference, d.dateDocument]).toEqual(['Reçu de caisse', 'CAI-2026-101', '26/11/2026']);
    expect(d.lignes).toContainEqual(['Montant reçu', '1 800 000 FCFA']);
    expect(d.ligneTotaux).toEqual(['Reste à payer après ce règlement', '1 200 000 FCFA']);
    expect(d.sections?.[0].lignes).toEqual(['Arrêté le présent reçu à la somme de un million huit cent mille francs CFA.']);
  });
});
