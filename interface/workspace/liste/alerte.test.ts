import { describe, expect, it } from 'vitest';
import { evaluerIndicateurs } from '../../data/modele/indicateurs';
import { module1, module3 } from '../../data/modules/index';
import { enAlerte, statutSuggere, texteAvecUnite } from './alerte';
import { filtrerStatut } from './recherche';

const article = (id: string, quantite_stock: unknown, seuil_alerte: unknown, statut: string, unite = 'Litre') => ({
  id,
  designation: id,
  unite,
  quantite_stock,
  seuil_alerte,
  statut,
});

describe('stock alerts', () => {
  const fiches = [
    article('huile', 8, 20, 'Disponible'),
    article('au-seuil', 5, 5, 'Réservé événement'),
    article('marque', 50, 5, 'Stock bas'),
    article('large', 30, 5, 'Disponible'),
    article('vide', '', '', 'Disponible'),
  ];

  it('the rows marked, the "Stock bas" filter and the counter find the same records', () => {
    const marquees = fiches.filter((f) => enAlerte(module3, f)).map((f) => f.id);
    expect(marquees).toEqual(['huile', 'au-seuil', 'marque', 'vide']);
    const filtrees = filtrerStatut(fiches, 'statut', 'Stock bas', (f) => enAlerte(module3, f)).map((f) => f.id);
    expect(filtrees).toEqual(marquees);
    const compteur = evaluerIndicateurs(module3, fiches).find((i) => i.libelle === module3.alerte!.indicateur);
    expect(compteur?.valeur).toBe(marquees.length);
    // Other filters and other modules stay exact matches.
    expect(filtrerStatut(fiches, 'statut', 'Disponible').map((f) => f.id)).toEqual(['huile', 'large', 'vide']);
    expect(enAlerte(module1, { quantite_stock: 0, seuil_alerte: 9 })).toBe(false);
  });

  it('shows the quantity with its unit, and only the quantity', () => {
    const huile = fiches[0];
    expect(texteAvecUnite(module3, 'quantite_stock', huile, '8')).toBe('8 Litre');
    expect(texteAvecUnite(module3, 'seuil_alerte', huile, '20')).toBe('20');
    expect(texteAvecUnite(module3, 'quantite_stock', { ...huile, unite: '' }, '8')).toBe('8');
    expect(texteAvecUnite(module1, 'quantite_stock', huile, '8')).toBe('8');
  });

  it('suggests "Stock bas" for an item at or under its threshold that still says "Disponible"', () => {
    expect(statutSuggere(module3, article('a', 8, 20, 'Disponible'))).toBe('Stock bas');
    expect(statutSuggere(module3, article('a', 20, 20, 'Disponible'))).toBe('Stock bas');
    expect(statutSuggere(module3, article('a', 21, 20, 'Disponible'))).toBeNull();
    expect(statutSuggere(module3, article('a', 0, 20, 'Rupture'))).toBeNull();
    expect(statutSuggere(module1, { statut: 'Confirmé' })).toBeNull();
  });
});
