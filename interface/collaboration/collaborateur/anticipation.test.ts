import { describe, expect, it } from 'vitest';
import { Anticipation, secretsPrets } from './anticipation';
import { corpsConnexion, type SaisieConnexion } from './rejoindre';

const SAISIE: SaisieConnexion = {
  identifiant: 'awa',
  mdp: 'initial1',
  pin: '112233',
  nouveauMdp: 'personnel9',
  nouveauMdpConfirmation: 'personnel9',
  nouveauPin: '654321',
  nouveauPinConfirmation: '654321',
};
const PREMIER = { aMotDePasse: true, premierAcces: true };

describe('secrets ready to derive', () => {
  it.each([
    ['everything typed, password field left', SAISIE, PREMIER, true, ['pin', 'mdp', 'nouveauPin', 'nouveauMdp']],
    ['password still being typed', SAISIE, PREMIER, false, ['pin', 'nouveauPin', 'nouveauMdp']],
    ['not a first access', SAISIE, { aMotDePasse: true, premierAcces: false }, true, ['pin', 'mdp']],
    [
      'five-digit PIN, confirmations not matching',
      { ...SAISIE, pin: '11223', nouveauPinConfirmation: '65432', nouveauMdpConfirmation: 'personnel' },
      PREMIER,
      true,
      ['mdp'],
    ],
    [
      'new secrets equal to the initial ones',
      { ...SAISIE, nouveauPin: '112233', nouveauPinConfirmation: '112233', nouveauMdp: 'initial1', nouveauMdpConfirmation: 'initial1' },
      PREMIER,
      true,
      ['pin', 'mdp'],
    ],
    [
      'new password too short',
      { ...SAISIE, nouveauMdp: 'abc', nouveauMdpConfirmation: 'abc' },
      PREMIER,
      true,
      ['pin', 'mdp', 'nouveauPin'],
    ],
  ] as const)('%s', (_, saisie, compte, quitte, champs) => {
    expect(secretsPrets(saisie, compte, quitte).map((p) => p.champ)).toEqual(champs);
  });
});

/** Counts derivations; each answers `secret@sel`, or fails for the secrets listed. */
function outilsComptes(echecs: string[] = []) {
  const demandes: string[] = [];
  let sels = 0;
  return {
    demandes,
    deriver: (secret: string, sel: string) => {
      demandes.push(`${secret}@${sel}`);
      return echecs.includes(secret) ? Promise.reject(new Error('travailleur perdu')) : Promise.resolve(`${secret}@${sel}`);
    },
    nouveauSel: () => `sel${++sels}`,
  };
}

describe('derivations begun while typing', () => {
  it('the sign-in sends what was prepared, under the one new salt, without deriving again', async () => {
    const base = outilsComptes();
    const a = new Anticipation(base);
    a.preparerPrets(secretsPrets({ ...SAISIE, pin: '111111' }, PREMIER, true), 'ab');
    a.preparerPrets(secretsPrets(SAISIE, PREMIER, true), 'ab'); // the PIN corrected: only it starts again
    const corps = await corpsConnexion(
      {
        identifiant: 'awa',
        sel: 'ab',
        pin: '112233',
        mdp: 'initial1',
        codeInvite: '123456',
        nouveauPin: '654321',
        nouveauMdp: 'personnel9',
        etiquette: 'x',
      },
      a.outils(),
    );
    expect(corps).toMatchObject({
      pin_hash_hex: '112233@ab',
      mot_de_passe_hash_hex: 'initial1@ab',
      nouveau_sel_hex: 'sel1',
      nouveau_pin_hash_hex: '654321@sel1',
      nouveau_mdp_hash_hex: 'personnel9@sel1',
    });
    expect(base.demandes).toEqual(['111111@ab', 'initial1@ab', '654321@sel1', 'personnel9@sel1', '112233@ab']);
  });

  it('a prepared derivation that failed is derived again by the sign-in; nothing without the salt', async () => {
    const base = outilsComptes(['112233']);
    const a = new Anticipation(base);
    a.preparerPrets(secretsPrets(SAISIE, PREMIER, true), '');
    expect(base.demandes).toEqual([]);
    a.preparer('pin', '112233', 'ab');
    await expect(a.outils().deriver('112233', 'ab')).rejects.toThrow('travailleur perdu');
    expect(base.demandes).toEqual(['112233@ab', '112233@ab']);
  });

  it("a derivation begun by the sign-in itself is not begun again by the screen's preparation", async () => {
    const base = outilsComptes();
    const a = new Anticipation(base);
    await a.outils().deriver('112233', 'ab');
    a.preparer('pin', '112233', 'ab');
    expect(base.demandes).toEqual(['112233@ab']);
  });
});
