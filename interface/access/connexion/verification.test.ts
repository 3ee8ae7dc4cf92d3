import { describe, expect, it, vi } from 'vitest';
import { compteInitial, statutPin, verifierConnexion, type CompteConnexion } from './verification';

const deriver = vi.fn(async (secret: string, sel: string) => `${sel}:${secret}`);
const comptes: CompteConnexion[] = [
  { id: 'b', identifiant: 'Proprietaire', sel_hex: 's1', pin_hash_hex: 's1:123456', actif: true },
  { id: 'a', identifiant: 'awa', sel_hex: 's2', pin_hash_hex: 's2:654321', actif: false },
];

describe('connexion par PIN', () => {
  it.each([
    ['  ', '123456', 'Sélectionnez ou saisissez votre identifiant.', false],
    ['proprietaire', '12345', 'Saisissez votre code PIN personnel à 6 chiffres.', false],
    ['inconnu', '123456', 'Identifiant introuvable sur cet appareil.', false],
    ['AWA', '654321', 'Ce compte a été révoqué par le Propriétaire.', false],
    ['proprietaire', '000000', 'Code PIN incorrect. Veuillez réessayer.', true],
  ])('%j / %j refusé', async (id, pin, message, viderPin) => {
    expect(await verifierConnexion(comptes, id, pin, deriver)).toEqual({ ok: false, message, viderPin });
  });

  it('l’identifiant se compare sans tenir compte de la casse ; un compte révoqué ne déclenche aucune dérivation', async () => {
    deriver.mockClear();
    await verifierConnexion(comptes, 'awa', '654321', deriver);
    expect(deriver).not.toHaveBeenCalled();
    const r = await verifierConnexion(comptes, ' PROPRIETAIRE ', '123456', deriver);
    expect(r.ok && r.compte.id).toBe('b');
  });

  it('statut du PIN et compte de départ', () => {
    expect([0, 3, 6].map((n) => statutPin(n, false))).toEqual([
      'Saisissez vos 6 chiffres',
      '3 / 6 chiffres saisis',
      'PIN complet — prêt à déverrouiller',
    ]);
    expect(statutPin(6, true)).toBe('Vérification sécurisée…');
    expect(compteInitial(comptes)?.id).toBe('b');
    expect(compteInitial([comptes[1]])?.id).toBe('a');
  });

  // The owner locks; a staff account sorts first by primary key: the screen must not start on the staff account.
  const equipe: CompteConnexion[] = [
    { id: '0-staff', identifiant: 'awa', actif: true },
    { id: '9-owner', identifiant: 'proprietaire', actif: true },
    { id: '5-revoque', identifiant: 'paul', actif: false },
  ];
  it.each([
    ['9-owner', '9-owner'],
    ['0-staff', '0-staff'],
    [null, '0-staff'],
    ['disparu', '0-staff'],
    ['5-revoque', '0-staff'],
  ])('compte de départ quand le dernier connecté est %j', (dernier, attendu) => {
    expect(compteInitial(equipe, dernier)?.id).toBe(attendu);
  });
});
