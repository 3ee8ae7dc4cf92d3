import { describe, expect, it } from 'vitest';
import { MODULES } from '../data/modules/index';
import type { DefinitionModule } from '../data/modele/types';
import { carteModule, texteBrut } from './contenu';

const champ = (n: number) => ({ cle: `c${n}`, libelle: `Champ ${n}`, type: 'texte' as const });

describe('help card of a module', () => {
  it('names the object, the first document and the required fields', () => {
    const m = MODULES[0];
    const k = carteModule(m);
    expect(k.titre).toBe(`Module : ${m.nom}`);
    expect(texteBrut(k.objet)).toBe(`Objet géré : ${m.objetCentral} · Document associé : ${m.documents[0].nom}.`);
    const requis = m.champs.filter((c) => c.obligatoire).map((c) => c.libelle);
    expect(texteBrut(k.etapes[1])).toBe(`Renseignez les champs obligatoires : ${requis.join(', ')}.`);
    expect(k.etapes[1].find((x) => x.gras)?.texte).toBe(requis.join(', '));
    expect(k.bouton).toBe(`Ouvrir ${m.nom}`);
  });

  it('falls back to "Document A4" and the first four fields', () => {
    const nu: DefinitionModule = { ...MODULES[0], documents: [], champs: [1, 2, 3, 4, 5].map(champ) };
    const k = carteModule(nu);
    expect(texteBrut(k.objet)).toBe(`Objet géré : ${nu.objetCentral} · Document associé : Document A4.`);
    expect(texteBrut(k.etapes[1])).toBe('Renseignez les champs obligatoires : Champ 1, Champ 2, Champ 3, Champ 4.');
  });
});
