// What the in-browser bench pages share: waiting for the repaint, and the order statistics they report.

/** The first animation frame after now, and the task after it: what the user sees has been painted. */
export const image = () => new Promise<void>((ok) => requestAnimationFrame(() => setTimeout(ok, 0)));

export const p95 = (v: number[]) => [...v].sort((a, b) => a - b)[Math.min(v.length - 1, Math.ceil(v.length * 0.95) - 1)];

export const mediane = (v: number[]) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
