/** What the global back request does, decided from what is open, most local first. */
export type ActionRetour =
  'fermer-calendrier' | 'fermer-protection' | 'fermer-sauvegarde' | 'vider-conflits' | 'fermer-tiroirs' | 'module-puis-historique';

export interface EtatRetour {
  calendrierOuvert: boolean;
  protectionOuverte: boolean;
  sauvegardeOuverte: boolean;
  conflitsEnAttente: number;
  tiroirOuvert: boolean;
}

export function choisirActionRetour(e: EtatRetour): ActionRetour {
  if (e.calendrierOuvert) return 'fermer-calendrier';
  if (e.protectionOuverte) return 'fermer-protection';
  if (e.sauvegardeOuverte) return 'fermer-sauvegarde';
  if (e.conflitsEnAttente > 0) return 'vider-conflits';
  if (e.tiroirOuvert) return 'fermer-tiroirs';
  return 'module-puis-historique';
}
