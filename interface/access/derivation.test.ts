import { describe, expect, it } from 'vitest';
import { depuisHex, deriverAvecWebCrypto, deriverEmpreinte, deriverSansWebCrypto, genererSel } from './derivation';

const SEL_SALT = '73616c74'; // "salt"

describe('dérivation PBKDF2-HMAC-SHA-256', () => {
  it.each([
    ['password', SEL_SALT, 1, '120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b'],
    ['password', SEL_SALT, 4096, 'c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a'],
  ])('vecteur connu %s/%s/%i, avec et sans WebCrypto', async (secret, sel, n, attendu) => {
    expect(await deriverAvecWebCrypto(secret, sel, n)).toBe(attendu);
    expect(await deriverSansWebCrypto(secret, sel, n)).toBe(attendu);
  });

  it('les deux chemins concordent au coût réel, sur un PIN et un mot de passe accentué', async () => {
    const sel = '00112233445566778899aabbccddeeff';
    for (const secret of ['123456', ' Mot de passe é ']) {
      const a = await deriverAvecWebCrypto(secret, sel, 600_000);
      expect(a).toMatch(/^[0-9a-f]{64}$/);
      expect(await deriverSansWebCrypto(secret, sel, 600_000)).toBe(a);
    }
  }, 60_000);

  it('même PIN et même sel : même valeur ; deux sels : deux valeurs', async () => {
    const [s1, s2] = [genererSel(), genererSel()];
    expect(s1).toMatch(/^[0-9a-f]{32}$/);
    expect(s1).not.toBe(s2);
    const a = await deriverEmpreinte('123456', s1, 1000);
    expect(await deriverEmpreinte('123456', s1, 1000)).toBe(a);
    expect(await deriverEmpreinte('123456', s2, 1000)).not.toBe(a);
  });

  it('le sel est lu deux chiffres hexadécimaux à la fois', () => {
    expect([...depuisHex('00ff7a')]).toEqual([0, 255, 122]);
    expect(genererSel(4)).toHaveLength(8);
  });
});
