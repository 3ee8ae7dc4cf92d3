import { describe, expect, it } from 'vitest';
import { PAYS, libellePays, paysParCode } from './pays';
import { avecPays, fusionnerStructure, paysDeStructure, STRUCTURE_DEFAUT } from './structure';

describe('profil de la structure', () => {
  it.each([
    ['absent', undefined, STRUCTURE_DEFAUT.villeSignature, 'Mon Entreprise'],
    ['illisible', 'texte', 'Brazzaville', 'Mon Entreprise'],
    ['tableau', [1, 2], 'Brazzaville', 'Mon Entreprise'],
    ['sans ville', { nomOrganisme: 'Saveurs du Fleuve' }, 'Brazzaville', 'Saveurs du Fleuve'],
    ['nom vide gardé tel quel', { nomOrganisme: '', villeSignature: 'Pointe-Noire' }, 'Pointe-Noire', ''],
  ])('fusion sur les valeurs par défaut : %s', (_cas, stocke, ville, nom) => {
    const s = fusionnerStructure(stocke);
    expect(s.villeSignature).toBe(ville);
    expect(s.nomOrganisme).toBe(nom);
    expect(s.signataireFonction).toBe('Le Responsable');
  });

  it('choisir la RDC donne CDF et ses mentions, en écrasant les mentions modifiées', () => {
    const modifiee = { ...fusionnerStructure({}), mentionsDroite: 'Mentions à moi' };
    const s = avecPays(modifiee, 'CD');
    expect(s.devise).toBe('CDF');
    expect(s.paysCode).toBe('CD');
    expect(s.mentionsDroite).toBe('République démocratique du Congo\nDevise : CDF (CDF)');
  });

  it('un code inconnu se lit comme la République du Congo', () => {
    expect(paysDeStructure({ paysCode: 'ZZ' }).nom).toBe('République du Congo');
    expect(paysParCode(undefined).code).toBe('CG');
    expect(PAYS).toHaveLength(13);
    expect(libellePays(paysParCode('SN'))).toBe('Sénégal (+221 — FCFA)');
  });
});
