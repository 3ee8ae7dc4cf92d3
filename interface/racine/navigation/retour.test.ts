import { describe, expect, it } from 'vitest';
import { choisirActionRetour, type ActionRetour, type EtatRetour } from './retour';

const rien: EtatRetour = {
  calendrierOuvert: false,
  protectionOuverte: false,
  sauvegardeOuverte: false,
  conflitsEnAttente: 0,
  tiroirOuvert: false,
};

describe('choisirActionRetour', () => {
  it.each<[Partial<EtatRetour>, ActionRetour]>([
    [{}, 'module-puis-historique'],
    [{ tiroirOuvert: true }, 'fermer-tiroirs'],
    [{ tiroirOuvert: true, conflitsEnAttente: 2 }, 'vider-conflits'],
    [{ conflitsEnAttente: 1, sauvegardeOuverte: true, tiroirOuvert: true }, 'fermer-sauvegarde'],
    [{ protectionOuverte: true, sauvegardeOuverte: true, conflitsEnAttente: 1, tiroirOuvert: true }, 'fermer-protection'],
    [
      { calendrierOuvert: true, protectionOuverte: true, sauvegardeOuverte: true, conflitsEnAttente: 1, tiroirOuvert: true },
      'fermer-calendrier',
    ],
  ])('%j → %s', (etat, attendu) => {
    expect(choisirActionRetour({ ...rien, ...etat })).toBe(attendu);
  });
});
