// A date picker that opens a calendar pop-over says so here, so that back closes the pop-over first.
let ouverts = 0;

export function signalerCalendrier(ouvert: boolean): void {
  ouverts = Math.max(0, ouverts + (ouvert ? 1 : -1));
}

export function calendrierOuvert(): boolean {
  return ouverts > 0;
}
