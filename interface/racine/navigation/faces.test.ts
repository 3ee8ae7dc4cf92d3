import { describe, expect, it } from 'vitest';
import { choisirFace, type EtatFace, type Face } from './faces';

describe('choisirFace', () => {
  it.each<[EtatFace, Face]>([
    [{ pret: false, collaborateur: true, compteCourant: true, verrouille: true }, 'chargement'],
    [{ pret: true, collaborateur: true, compteCourant: false, verrouille: false }, 'rejoindre'],
    [{ pret: true, collaborateur: false, compteCourant: false, verrouille: true }, 'installation'],
    [{ pret: true, collaborateur: false, compteCourant: true, verrouille: true }, 'connexion'],
    [{ pret: true, collaborateur: false, compteCourant: true, verrouille: false }, 'shell'],
    // Locking is a principal-only face: a signed-in collaborator keeps the shell.
    [{ pret: true, collaborateur: true, compteCourant: true, verrouille: true }, 'shell'],
  ])('%j → %s', (etat, attendu) => {
    expect(choisirFace(etat)).toBe(attendu);
  });
});
