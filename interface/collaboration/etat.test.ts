import { describe, expect, it } from 'vitest';
import { COLLABORATION_INITIALE, compterTables, lireEtatCollaboration, total } from './etat';

describe('lireEtatCollaboration', () => {
  it('adopts the host state given as JSON text or object', () => {
    const actif = { actif: true, ip: '192.168.1.20', port: 47820, url_base: 'http://192.168.1.20:47820', sessions: [{}], revision: 7 };
    expect(lireEtatCollaboration(JSON.stringify(actif))).toEqual(actif);
    expect(lireEtatCollaboration(actif)).toEqual(actif);
    // The port lost since the last start is kept only while the host says it.
    const deplace = { ...actif, port: 47821, port_precedent: 47820 };
    expect(lireEtatCollaboration(deplace)).toEqual(deplace);
    expect(lireEtatCollaboration(actif, lireEtatCollaboration(deplace))).toEqual(actif);
  });

  it.each([['pas du json'], [null], [[1, 2]], [42]])('keeps the previous state for %j', (brut) => {
    expect(lireEtatCollaboration(brut)).toEqual(COLLABORATION_INITIALE);
  });
});

describe('compterTables', () => {
  const modules = [
    { id: 'module1', table: 't1' },
    { id: 'module2', table: 't2' },
    { id: 'module3', table: 't3' },
  ];
  it('counts records that are not training records, per module', () => {
    const c = compterTables(modules, {
      t1: [{ id: 'a' }, { id: 'b', est_formation: false }, { id: 'c', est_formation: true }],
      t2: 'corrompu',
    });
    expect(c).toEqual({ module1: 2, module2: 0, module3: 0 });
    expect(total(c)).toBe(2);
  });
});
