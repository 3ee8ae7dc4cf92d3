import { describe, expect, it } from 'vitest';
import { MODULES } from '../data/modules/index';
import {
  alignementParDefaut,
  alignementResolu,
  appliquerChoix,
  CLE_ALIGNEMENTS,
  ecrireReglagesModule,
  lireAlignements,
  nombrePersonnalisations,
  reglagesDuModule,
  reglagesParDefaut,
} from './alignements';
import { choisirOrientation, CLE_ORIENTATIONS, lireOrientations, retablirOrientations } from './orientations';

function stockage(initial: Record<string, string> = {}, echecEcriture = false) {
  const m = new Map(Object.entries(initial));
  return {
    m,
    getItem: (c: string) => m.get(c) ?? null,
    setItem: (c: string, v: string) => {
      if (echecEcriture) throw new Error('plein');
      m.set(c, v);
    },
    removeItem: (c: string) => void m.delete(c),
  };
}

describe('remembered orientations', () => {
  it('invalid members take their default while valid ones are kept; unreadable text gives the defaults', () => {
    const s = stockage({ [CLE_ORIENTATIONS]: JSON.stringify({ liste: 'paysage', fiche: 'landscape', vierge: 3 }) });
    expect(lireOrientations(s)).toEqual({
      fiche: 'landscape',
      liste: 'landscape',
      vierge: 'landscape',
      contrat: 'portrait',
      derniere: 'portrait',
    });
    expect(lireOrientations(stockage({ [CLE_ORIENTATIONS]: '{pas du json' })).fiche).toBe('portrait');
    expect(lireOrientations(null).liste).toBe('landscape');
  });

  it('choosing stores the kind and the last choice together; resetting forgets everything; failed writes are ignored', () => {
    const s = stockage();
    choisirOrientation(s, 'liste', 'portrait');
    expect(JSON.parse(s.m.get(CLE_ORIENTATIONS)!)).toMatchObject({ liste: 'portrait', derniere: 'portrait', fiche: 'portrait' });
    choisirOrientation(s, 'fiche', 'landscape');
    expect(lireOrientations(s)).toMatchObject({ liste: 'portrait', fiche: 'landscape', derniere: 'landscape' });
    retablirOrientations(s);
    expect(s.m.has(CLE_ORIENTATIONS)).toBe(false);
    expect(choisirOrientation(stockage({}, true), 'vierge', 'portrait').vierge).toBe('portrait');
  });
});

describe('cell alignment settings', () => {
  it('reading drops invalid values and empty entries, and keeps the rest', () => {
    const brut = {
      module1: {
        densiteGlobale: 'serre',
        colonnes: { client_nom: { h: 'right', v: 'haut', pad: 'confort' }, statut: { h: 'milieu' } },
        cellules: { 'x::client_nom': { v: 'bottom' }, 'y::statut': 'left' },
      },
      module2: 'rien',
    };
    const tous = lireAlignements(stockage({ [CLE_ALIGNEMENTS]: JSON.stringify(brut) }));
    expect(tous.module1).toEqual({
      densiteGlobale: 'normal',
      colonnes: { client_nom: { h: 'right', pad: 'confort' } },
      cellules: { 'x::client_nom': { v: 'bottom' } },
    });
    expect(tous.module2).toEqual(reglagesParDefaut());
    expect(lireAlignements(stockage({ [CLE_ALIGNEMENTS]: '][' }))).toEqual({});
  });

  it('resolution: cell, then column, then the default by field; density falls back to the global one', () => {
    let r = appliquerChoix(reglagesParDefaut(), { idLigne: 'a', cle: 'montant_total' }, 'colonne', { h: 'right' });
    r = appliquerChoix(r, { idLigne: 'b', cle: 'montant_total' }, 'cellule', { h: 'left' });
    r = appliquerChoix(r, null, 'cellule', { pad: 'compact' });
    expect(alignementResolu(r, 'b', 'montant_total', 'calcule')).toEqual({ h: 'left', v: 'middle', pad: 'compact' });
    expect(alignementResolu(r, 'a', 'montant_total', 'calcule')).toEqual({ h: 'right', v: 'middle', pad: 'compact' });
    // A heading target with the cell scope gets a "__header__" entry.
    r = appliquerChoix(r, { idLigne: '__header__', cle: 'client_nom' }, 'cellule', { v: 'top' });
    expect(r.cellules['__header__::client_nom']).toEqual({ v: 'top' });
    // Horizontal and vertical choices need a target.
    expect(appliquerChoix(r, null, 'colonne', { h: 'center' })).toBe(r);
    expect(nombrePersonnalisations(r)).toBe(4);
  });

  it('default alignment of every list column of the five modules', () => {
    const attendu: Record<string, string> = {
      texte: 'left',
      select: 'left',
      reference: 'center',
      date: 'center',
      statut: 'center',
      entier: 'right',
      montant: 'right',
      calcule: 'right',
    };
    for (const def of MODULES) {
      for (const cle of def.colonnes) {
        const c = def.champs.find((x) => x.cle === cle)!;
        const premier = cle === def.colonnes[0];
        expect([cle, alignementParDefaut(cle, c.type)]).toEqual([cle, premier ? 'center' : attendu[c.type]]);
      }
    }
    expect(alignementParDefaut('id', 'texte')).toBe('center');
    expect(alignementParDefaut('idee', 'texte')).toBe('left');
    expect(alignementParDefaut('etat_materiel', 'texte')).toBe('center');
    expect(alignementParDefaut('nb_agents', 'calcule')).toBe('right');
    expect(alignementParDefaut('frais_route', 'texte')).toBe('right');
  });

  it('writes the whole object back per module and survives a refused write', () => {
    const s = stockage({ [CLE_ALIGNEMENTS]: JSON.stringify({ module2: { densiteGlobale: 'compact' } }) });
    ecrireReglagesModule(s, 'module1', { ...reglagesParDefaut(), densiteGlobale: 'confort' });
    expect(reglagesDuModule(s, 'module1').densiteGlobale).toBe('confort');
    expect(reglagesDuModule(s, 'module2').densiteGlobale).toBe('compact');
    expect(() => ecrireReglagesModule(stockage({}, true), 'module1', reglagesParDefaut())).not.toThrow();
  });
});
