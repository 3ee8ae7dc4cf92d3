import { describe, expect, it } from 'vitest';
import { chercherReferences, libelleReference } from './rechercheReference';

const evenements = [
  { id: '1', numero_evenement: 'EVE-2026-0042', client_nom: 'Ngono Marie', date_evenement: '20/06/2027', lieu_reception: 'Salle Horizon' },
  { id: '2', numero_evenement: 'EVE-2026-0043', client_nom: 'Société Orbis', date_evenement: '04/12/2026', lieu_reception: 'Hôtel Élysée' },
  { id: '3', numero_evenement: 'NGO-1', client_nom: 'Aubry' },
];
const cles = (saisie: string) => chercherReferences(evenements, saisie).map((s) => s.cle);

describe('finding an event from a reference field', () => {
  it.each([
    ['Ngo', ['NGO-1', 'EVE-2026-0042']],
    ['ngono', ['EVE-2026-0042']],
    ['societe', ['EVE-2026-0043']],
    ['04/12', ['EVE-2026-0043']],
    ['elysee', ['EVE-2026-0043']],
    ['EVE-2026', ['EVE-2026-0042', 'EVE-2026-0043']],
    ['EVE-2026-0042', []],
    ['Zanzibar', []],
    ['', ['EVE-2026-0042', 'EVE-2026-0043', 'NGO-1']],
  ])('%j → %j', (saisie, attendu) => expect(cles(saisie)).toEqual(attendu));

  it('names each suggestion by key, client, date and place, and stops at the limit', () => {
    expect(libelleReference(evenements[0])).toBe('EVE-2026-0042 — Ngono Marie · 20/06/2027 · Salle Horizon');
    expect(libelleReference({ numero_evenement: 'EVE-1' })).toBe('EVE-1');
    const beaucoup = Array.from({ length: 20 }, (_, i) => ({ numero_evenement: `EVE-${i}` }));
    expect(chercherReferences(beaucoup, 'EVE', 8)).toHaveLength(8);
  });
});
