// List headers sort on a click; the keyboard reaches them with Tab and sorts with Enter or Space.
import type { KeyboardEvent } from 'react';

export function activableAuClavier(action: () => void): { tabIndex: number; onKeyDown(ev: KeyboardEvent): void } {
  return {
    tabIndex: 0,
    onKeyDown: (ev) => {
      if (ev.key !== 'Enter' && ev.key !== ' ') return;
      ev.preventDefault();
      action();
    },
  };
}
