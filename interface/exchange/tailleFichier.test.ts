import { describe, expect, it } from 'vitest';
import { refusTailleFichier, TAILLE_MAX_PAQUET, TAILLE_MAX_SAUVEGARDE } from './tailleFichier';

describe('the size a chosen file may have', () => {
  it.each([
    ['sauvegarde', 0, null],
    ['sauvegarde', 62_083_830, null], // a backup of 10,000 records
    ['sauvegarde', TAILLE_MAX_SAUVEGARDE, null],
    ['paquet', TAILLE_MAX_PAQUET, null],
    [
      'sauvegarde',
      TAILLE_MAX_SAUVEGARDE + 1,
      "Fichier trop volumineux (1 025 Mo) : une sauvegarde ne dépasse pas 1 024 Mo. Le fichier n'a pas été lu et aucune donnée n'a été modifiée.",
    ],
    [
      'paquet',
      TAILLE_MAX_PAQUET + 1,
      "Fichier trop volumineux (129 Mo) : un paquet de synchronisation ne dépasse pas 128 Mo. Le fichier n'a pas été lu et aucune donnée n'a été modifiée.",
    ],
    ['sauvegarde', 2 ** 53, expect.stringMatching(/^Fichier trop volumineux \(8 589 934 592 Mo\)/)],
  ] as const)('%s of %d bytes', (nature, octets, attendu) => {
    expect(refusTailleFichier(octets, nature)).toEqual(attendu);
  });
});
