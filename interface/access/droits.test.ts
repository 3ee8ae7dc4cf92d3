import { describe, expect, it } from 'vitest';
import { droitsDuRole, libelleRole } from './droits';

describe('droitsDuRole and libelleRole', () => {
  // [role, label, write, delete, team, settings, audit]
  it.each<[unknown, string, boolean, boolean, boolean, boolean, boolean]>([
    ['proprietaire', 'Propriétaire', true, true, true, true, true],
    ['gestionnaire', 'Gestionnaire', true, true, false, false, true],
    ['operateur', 'Opérateur', true, false, false, false, false],
    ['lecteur', 'Lecteur', false, false, false, false, false],
    [undefined, 'Lecteur', false, false, false, false, false],
    ['administrateur', 'Lecteur', false, false, false, false, false],
    ['toString', 'Lecteur', false, false, false, false, false],
  ])('%s', (role, libelle, ecrire, supprimer, equipe, parametres, audit) => {
    expect(libelleRole(role)).toBe(libelle);
    expect(droitsDuRole(role)).toEqual({
      peutEcrire: ecrire,
      peutSupprimer: supprimer,
      peutGererEquipe: equipe,
      peutGererParametres: parametres,
      peutVoirAudit: audit,
    });
  });
});
