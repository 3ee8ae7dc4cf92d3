import { describe, expect, it } from 'vitest';
import type { Fiche } from '../data/modele/types';
import { libelleEvenement, optionsChoix } from './choix';

const ev = (i: number, client: string): Fiche =>
  ({ id: `e${i}`, numero_evenement: `EVE-${i}`, date_evenement: '12/12/2026', client_nom: client }) as unknown as Fiche;
const liste = [ev(1, 'Famille Aubry'), ev(2, 'Société Élan'), ev(3, 'Mairie'), ev(4, 'Famille Diop')];
const ids = (r: { options: Fiche[] }) => r.options.map((e) => e.id);

describe('event chooser', () => {
  it.each([
    ['no search: the first ones, the rest counted', '', null, 2, ['e1', 'e2'], 2],
    ['search ignores accents and case', 'ELAN', null, 2, ['e2'], 0],
    ['search on the number', 'eve-3', null, 2, ['e3'], 0],
    ['chosen event kept first when capped out', '', 'e4', 2, ['e4', 'e1', 'e2'], 1],
    ['chosen event kept when the search misses it', 'mairie', 'e1', 2, ['e1', 'e3'], 0],
    ['chosen event listed once when it matches', 'famille', 'e4', 2, ['e1', 'e4'], 0],
    ['nothing found', 'zzz', null, 2, [], 0],
  ] as const)('%s', (_, recherche, choisi, max, attendus, autres) => {
    const r = optionsChoix(liste, recherche, choisi, max);
    expect(ids(r)).toEqual(attendus);
    expect(r.autres).toBe(autres);
  });

  it('labels an event by number, date and client, leaving empty parts out', () => {
    expect(libelleEvenement(ev(1, 'Famille Aubry'))).toBe('EVE-1 · 12/12/2026 · Famille Aubry');
    expect(libelleEvenement({ ...ev(1, ''), date_evenement: undefined } as unknown as Fiche)).toBe('EVE-1');
  });
});
