// Every open view of the register (an event's buttons, the year's list) reads it again once a piece is issued.
const EVENEMENT = 'korval-pieces-modifiees';

export const signalerPiecesModifiees = () => window.dispatchEvent(new Event(EVENEMENT));

export function surPiecesModifiees(f: () => void): () => void {
  window.addEventListener(EVENEMENT, f);
  return () => window.removeEventListener(EVENEMENT, f);
}
