import { afterEach, describe, expect, it, vi } from 'vitest';
import { base64EnTranches, ErreurTropVolumineux } from './octets';

afterEach(() => vi.restoreAllMocks());

describe('Base64 in slices', () => {
  it('matches the standard encoding for every padding case and across slice boundaries', async () => {
    const pause = async () => undefined;
    for (const n of [0, 1, 2, 3, 4, 5, 3 * 512 * 1024 + 2, 3 * 512 * 1024 * 2 + 1]) {
      const o = Uint8Array.from({ length: n }, (_, i) => (i * 131 + 7) & 255);
      expect(await base64EnTranches(o, pause)).toBe(Buffer.from(o).toString('base64'));
    }
  });

  // Engines past their longest string give an empty or shorter text, or throw: never a text taken for the file.
  it.each([
    ['an empty text', () => ''],
    ['a cut text', () => 'QUJD'],
    [
      'a RangeError',
      () => {
        throw new RangeError('Invalid string length');
      },
    ],
  ])('fails with its own error when the engine gives %s', async (_, decode) => {
    vi.spyOn(TextDecoder.prototype, 'decode').mockImplementation(decode);
    await expect(base64EnTranches(new Uint8Array(30), async () => undefined)).rejects.toBeInstanceOf(ErreurTropVolumineux);
  });
});
