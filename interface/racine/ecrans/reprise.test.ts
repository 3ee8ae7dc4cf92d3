import { describe, expect, it } from 'vitest';
import { avecReprises } from './reprise';

describe('avecReprises', () => {
  it('a load that fails twice then succeeds gives its module; one that always fails throws its last error', async () => {
    let n = 0;
    const instable = () => (++n < 3 ? Promise.reject(new Error(`échec ${n}`)) : Promise.resolve('module'));
    expect(await avecReprises(instable, [0, 0, 0])).toBe('module');
    expect(n).toBe(3);
    let m = 0;
    await expect(avecReprises(() => Promise.reject(new Error(`échec ${++m}`)), [0, 0])).rejects.toThrow('échec 3');
  });
});
