import { describe, expect, it } from 'vitest';
import { module1, module5 } from '../../data/modules/index';
import { champsFiche, resumeWhatsApp, texteCellule, titreFiche } from './affichage';

const evenement = {
  id: '0f3c9a2e-1111-4222-8333-444455556666',
  numero_evenement: 'EVE-2026-011',
  client_nom: 'Famille Aubry & Delorme',
  quantite: 200,
  prix_unitaire: 15000,
  montant_total: 3000000,
  montant_verse: '',
  statut: 'Confirmé',
  observations: 'Court',
  heure_service: '',
};

describe('record sheet', () => {
  it('titles the sheet with the first column, else the start of the id', () => {
    expect(titreFiche(module1, evenement)).toBe('Fiche Événement / Devis — EVE-2026-011');
    expect(titreFiche(module1, { ...evenement, numero_evenement: ' ' })).toBe('Fiche Événement / Devis — 0f3c9a2e');
  });

  it('formats amounts, marks missing values and widens long ones', () => {
    const c = Object.fromEntries(champsFiche(module1, evenement, 'FCFA').map((x) => [x.cle, x]));
    expect(c.montant_total).toMatchObject({ libelle: 'Total devis (FCFA)', texte: '3 000 000 FCFA', pleineLargeur: false });
    expect(c.reste_a_payer.texte).toBe('0 FCFA');
    expect(c.lieu_reception.texte).toBe('—');
    expect(c.heure_service.texte).toBe('');
    expect(c.statut).toMatchObject({ statut: true, texte: 'Confirmé' });
    expect(c.observations.pleineLargeur).toBe(true);
    expect(c.client_nom.pleineLargeur).toBe(false);
    expect(champsFiche(module1, { ...evenement, client_nom: 'x'.repeat(27) }, 'FCFA')[2].pleineLargeur).toBe(true);
  });

  it('summarises filled fields for WhatsApp with full labels and currency', () => {
    expect(resumeWhatsApp(module1, evenement, 'Traiteur Okapi', 'FCFA').split('\n')).toEqual([
      '*Traiteur Okapi — Événement / Devis*',
      '- N° dossier / devis : EVE-2026-011',
      '- Client ou entreprise : Famille Aubry & Delorme',
      '- Nombre de convives : 200',
      '- Tarif par convive (FCFA) : 15 000 FCFA',
      '- Montant total devis (FCFA) : 3 000 000 FCFA',
      '- Statut : Confirmé',
      '- Préférences, allergies et consignes VIP : Court',
    ]);
  });

  it('shows list cells with the currency on amounts only', () => {
    const c = (cle: string) => module5.champs.find((x) => x.cle === cle);
    expect(texteCellule(c('montant_mvt'), 340000, 'CDF')).toBe('340 000 CDF');
    expect(texteCellule(c('tiers_nom'), undefined, 'CDF')).toBe('');
  });
});
