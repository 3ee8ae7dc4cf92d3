import { describe, expect, it } from 'vitest';
import type { Fiche } from '../data/modele/types';
import { descriptionBilan, nomFichierBilan } from './bilan';
import { construireDossier } from './rentabilite';

const f = (id: string, v: Record<string, unknown>): Fiche => ({ id, ...v }) as Fiche;
const STRUCTURE = { nomOrganisme: 'Traiteur Test' } as Parameters<typeof descriptionBilan>[1];

describe('bilan document', () => {
  it('lists every line with why excluded ones are not summed, and ends on the margin', () => {
    const eve = f('e', { numero_evenement: 'EVE-9', client_nom: 'Famille N.', quantite: 10, prix_unitaire: 1000, montant_total: 10000 });
    const d = construireDossier(eve, {
      evenements: [eve],
      cuisine: [f('c', { numero_evenement: 'EVE-9', designation: 'Riz', quantite: 10, montant_total: 2500, statut: 'Annulée' })],
      missions: [f('m', { numero_evenement: 'EVE-9', type_mission: 'Service', quantite: 2, montant_total: { x: 1 }, statut: 'Planifiée' })],
      caisse: [
        f('k', {
          numero_evenement: 'EVE-9',
          type_mouvement: 'Sortie — Location matériel',
          libelle_operation: 'Chaises',
          mode_paiement: 'Wave',
          montant_mvt: 4000,
          statut: 'Validé',
        }),
      ],
    });
    const b = descriptionBilan(d, STRUCTURE, 'FCFA', new Date(2026, 11, 13));
    expect(b).toMatchObject({
      titre: "Bilan de l'événement",
      reference: 'EVE-9',
      dateDocument: '13/12/2026',
      signable: true,
      orientation: 'portrait',
    });
    const ligne = (debut: string) => b.lignes.find((l) => l[0].startsWith(debut))!;
    expect(ligne('Cuisine — Riz')).toEqual(['Cuisine — Riz', '10 portions · Annulée · Annulée — hors totaux', '2 500 FCFA']);
    expect(ligne('Mission — Service')[2]).toBe('Montant illisible');
    expect(ligne('Mission — Service')[1]).toContain('Montant illisible — hors totaux');
    expect(ligne('Caisse — Chaises')[1]).toBe('Dépensé · Wave · Validé');
    expect(ligne('Total des coûts')[2]).toBe('4 000 FCFA');
    expect(b.ligneTotaux).toEqual(['Marge brute', '60,0 %', '6 000 FCFA']);
    expect(b.lignes.every((l) => l.length === b.entetes.length)).toBe(true);
  });

  it.each([
    ['EVE-2026-011', 'bilan-evenement-EVE-2026-011-5.pdf'],
    ['../../etc/passwd', 'bilan-evenement-etc-passwd-5.pdf'],
    ['«»', 'bilan-evenement-5.pdf'],
  ])('names the file of %s safely', (cle, nom) => expect(nomFichierBilan(cle, 5)).toBe(nom));
});
