// The event the file shows, kept for the life of the page so that coming back to the screen (Back from a linked
// sheet, the dashboard) finds it again; a reload forgets it, like the module lists' context.
let choisi: string | null = null;

export function choisirEvenement(id: string | null): void {
  choisi = id;
}

export function evenementChoisi(): string | null {
  return choisi;
}
