import { describe, expect, it } from 'vitest';
import { detourTabulation } from './piegeFocus';

describe('detourTabulation', () => {
  const ordre = ['a', 'b', 'c'];
  it.each([
    ['wraps forward past the last control', 'c', false, 'a'],
    ['wraps backward before the first', 'a', true, 'c'],
    ['leaves the middle to the browser', 'b', false, null],
    ['leaves Shift+Tab from the last to the browser', 'c', true, null],
    ['brings a focus from outside to the first', null, false, 'a'],
    ['brings Shift+Tab from outside to the last', null, true, 'c'],
  ] as const)('%s', (_nom, actuel, arriere, attendu) => {
    expect(detourTabulation(ordre, actuel, arriere)).toBe(attendu);
  });
  it('does nothing in a layer with no control', () => {
    expect(detourTabulation([], null, false)).toBeNull();
  });
  it('a single control stays focused both ways', () => {
    expect(detourTabulation(['x'], 'x', false)).toBe('x');
    expect(detourTabulation(['x'], 'x', true)).toBe('x');
  });
});
