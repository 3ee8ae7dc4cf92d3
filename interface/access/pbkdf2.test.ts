import { pbkdf2Sync, webcrypto } from 'node:crypto';
import { describe, expect, it } from 'vitest';
import { pbkdf2Sha256, preparerPbkdf2 } from './pbkdf2';

const utf8 = (s: string) => new TextEncoder().encode(s);
const hex = (o: Uint8Array) => Buffer.from(o).toString('hex');
const reference = (cle: string, sel: Uint8Array, n: number, longueur = 32) =>
  pbkdf2Sync(Buffer.from(utf8(cle)), Buffer.from(sel), n, longueur, 'sha256').toString('hex');

const SEL = Uint8Array.from({ length: 16 }, (_, i) => i * 17);

describe('PBKDF2-HMAC-SHA-256 sans WebCrypto', () => {
  // Keys around the 64-byte block (hashed first past it), salts around the end of the first block's room (55
  // bytes with the 4-byte index), UTF-8 beyond ASCII, lengths over one and several 32-byte blocks.
  it.each([
    ['123456', SEL, 1, 32],
    ['123456', SEL, 2, 32],
    ['password', utf8('salt'), 4096, 32],
    [' Mot de passe é à ç ', SEL, 1000, 32],
    ['k'.repeat(64), SEL, 3, 32],
    ['é'.repeat(33), SEL, 3, 32],
    ['Être traiteur à Brazzaville, c’est nourrir cent cinquante invités sans faillir.', new Uint8Array(0), 5, 32],
    ['', new Uint8Array(0), 2, 32],
    ['pin', new Uint8Array(51), 2, 32],
    ['pin', new Uint8Array(52), 2, 32],
    ['pin', new Uint8Array(120), 2, 32],
    ['passwordPASSWORDpassword', utf8('saltSALTsaltSALTsaltSALTsaltSALTsalt'), 4096, 40],
    ['pin', SEL, 7, 1],
    ['pin', SEL, 7, 97],
  ])('%s, sel de %o, %i itérations, %i octets : comme node', (cle, sel, n, longueur) => {
    expect(hex(pbkdf2Sha256(utf8(cle), sel, n, longueur))).toBe(reference(cle, sel, n, longueur));
  });

  it('au coût réel, égal à WebCrypto, par tranches comme d’un seul tenant', async () => {
    const cle = utf8('Mot de passe très long, plus long qu’un bloc de soixante-quatre octets, accentué');
    const attendu = await webcrypto.subtle.deriveBits(
      { name: 'PBKDF2', hash: 'SHA-256', salt: SEL, iterations: 600_000 },
      await webcrypto.subtle.importKey('raw', cle, 'PBKDF2', false, ['deriveBits']),
      256,
    );
    expect(hex(pbkdf2Sha256(cle, SEL, 600_000))).toBe(hex(new Uint8Array(attendu)));

    // Slices that do not divide the count, interleaved with another derivation sharing the module's scratch space.
    const a = preparerPbkdf2(utf8('112233'), SEL, 1001, 64);
    const b = preparerPbkdf2(utf8('654321'), new Uint8Array(0), 999);
    let tranches = 0;
    for (let finiA = false, finiB = false; !(finiA && finiB); tranches++) {
      if (!finiA) finiA = a.avancer(97);
      if (!finiB) finiB = b.avancer(128);
    }
    expect(tranches).toBeGreaterThan(10);
    expect(hex(a.resultat())).toBe(reference('112233', SEL, 1001, 64));
    expect(hex(b.resultat())).toBe(reference('654321', new Uint8Array(0), 999));
  }, 60_000);

  it('refuse un compte d’itérations nul et un résultat demandé trop tôt', () => {
    expect(() => preparerPbkdf2(utf8('x'), SEL, 0)).toThrow(RangeError);
    const c = preparerPbkdf2(utf8('x'), SEL, 10);
    c.avancer(3);
    expect(() => c.resultat()).toThrow();
  });
});
