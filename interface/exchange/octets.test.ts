import { describe, expect, it } from 'vitest';
import { base64EnTranches } from './octets';

describe('Base64 in slices', () => {
  it('matches the standard encoding for every padding case and across slice boundaries', async () => {
    const pause = async () => undefined;
    for (const n of [0, 1, 2, 3, 4, 5, 3 * 512 * 1024 + 2, 3 * 512 * 1024 * 2 + 1]) {
      const o = Uint8Array.from({ length: n }, (_, i) => (i * 131 + 7) & 255);
      expect(await base64EnTranches(o, pause)).toBe(Buffer.from(o).toString('base64'));
    }
  });
});
