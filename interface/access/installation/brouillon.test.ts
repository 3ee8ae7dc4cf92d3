import { describe, expect, it } from 'vitest';
import { CLE_BROUILLON, filtrerPin, lireBrouillon, messageInstallation, structureInitiale, BROUILLON_INITIAL } from './brouillon';

describe('installation du propriétaire', () => {
  it.each([
    ['   ', '123456', "L'identifiant Propriétaire est obligatoire."],
    ['', '12', "L'identifiant Propriétaire est obligatoire."],
    ['proprietaire', '12345', 'Le code PIN doit comporter exactement 6 chiffres.'],
    ['proprietaire', '', 'Le code PIN doit comporter exactement 6 chiffres.'],
    ['proprietaire', '123456', null],
  ])('identifiant %j, PIN %j', (id, pin, message) => {
    expect(messageInstallation(id, pin)).toBe(message);
  });

  it('le PIN ne garde que six chiffres', () => {
    expect(filtrerPin('12a3 4-5678')).toBe('123456');
  });

  it('profil initial : valeurs par défaut de l’étape 2 et mentions du pays', () => {
    const s = structureInitiale({ ...BROUILLON_INITIAL, paysCode: 'CD', nomOrganisme: '  ', villeSignature: ' ', signataireFonction: '' });
    expect(s).toMatchObject({
      nomOrganisme: 'Mon Entreprise',
      paysCode: 'CD',
      devise: 'CDF',
      mentionsDroite: 'République démocratique du Congo\nDevise : CDF (CDF)',
      villeSignature: 'Brazzaville',
      signataireFonction: 'Le Responsable',
      afficherLogo: false,
    });
    expect(structureInitiale(BROUILLON_INITIAL).signataireFonction).toBe('Le Directeur');
  });

  it('un brouillon illisible est ignoré, un brouillon partiel est complété', () => {
    expect(lireBrouillon({ getItem: () => '{pas du json' })).toEqual(BROUILLON_INITIAL);
    expect(
      lireBrouillon({
        getItem: () => {
          throw new Error('refus');
        },
      }),
    ).toEqual(BROUILLON_INITIAL);
    const b = lireBrouillon({
      getItem: (c) => (c === CLE_BROUILLON ? JSON.stringify({ etape: 2, nomOrganisme: 'Saveurs', pin: '123456' }) : null),
    });
    expect(b).toMatchObject({ etape: 2, nomOrganisme: 'Saveurs', identifiant: 'proprietaire' });
    expect(b).not.toHaveProperty('pin');
  });
});
