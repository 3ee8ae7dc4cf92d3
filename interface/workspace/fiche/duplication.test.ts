import { describe, expect, it } from 'vitest';
import { MODULES, module1, module5 } from '../../data/modules/index';
import { recalculer, valeursParDefaut } from '../../data/modele/valeurs';
import { valeursDuplication } from './duplication';

describe('duplicating a record', () => {
  it('takes a new reference, the initial status and empty dates, and keeps everything else', () => {
    const source = { ...recalculer(module1, module1.exemples[0]), id: 'x', est_exemple: true, version_enregistrement: 4 };
    const copie = valeursDuplication(module1, source, new Date(2027, 0, 15));
    expect(copie.numero_evenement).toMatch(/^EVE-\d{4}-\d{4}$/);
    expect(copie).toMatchObject({ statut: 'Devis envoyé', date_evenement: '', client_nom: 'Famille Aubry & Delorme', quantite: 200 });
    // The deposit was paid on the original event, not on the copy.
    expect(copie.montant_verse).toBe(0);
    expect(copie).not.toHaveProperty('id');
    expect(copie).not.toHaveProperty('version_enregistrement');
    expect(copie).not.toHaveProperty('montant_total');
  });

  it('works the same for every module: first field renumbered, status reset, dates emptied', () => {
    for (const def of MODULES) {
      const copie = valeursDuplication(def, { ...def.exemples[0], statut: 'Annulée' });
      const neuves = valeursParDefaut(def);
      expect(String(copie[def.champs[0].cle]).slice(0, 4)).toBe(String(neuves[def.champs[0].cle]).slice(0, 4));
      expect(copie[def.champs[0].cle]).not.toBe(def.exemples[0][def.champs[0].cle]);
      expect(copie.statut).toBe(neuves.statut);
      for (const c of def.champs.filter((c) => c.type === 'date')) expect(copie[c.cle]).toBe('');
    }
    expect(valeursDuplication(module5, module5.exemples[0]).montant_mvt).toBe(1800000);
  });
});
