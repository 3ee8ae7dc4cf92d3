import { describe, expect, it } from 'vitest';
import { MODULES } from '../../data/modules/index';
import { genreColonne } from './colonnes';

describe('genreColonne', () => {
  // Only free text and choices may be cut; the first column (the record's own number) never is.
  it.each([
    ['module1', ['type_evenement', 'client_nom']],
    ['module2', ['designation']],
    ['module3', ['designation', 'categorie_stock']],
    ['module4', ['type_mission']],
    ['module5', ['type_mouvement', 'tiers_nom']],
  ])('%s gives way on %j only', (id, souples) => {
    const def = MODULES.find((m) => m.id === id)!;
    const coupees = def.colonnes.slice(0, 6).filter(
      (cle, rang) =>
        genreColonne(
          def.champs.find((c) => c.cle === cle),
          rang,
        ) === 'souple',
    );
    expect(coupees).toEqual(souples);
  });
});
