// Finding the record a reference field names by what people remember of it: an event by its number, its client's
// name or its date ("Ngo" finds the event of "Ngono …", "12/12" the events of that day).
import { cleAffichage } from '../../data/modele/cleAffichage';
import type { Valeurs } from '../../data/modele/types';
import { normaliser } from '../liste/recherche';

/** Fields shown beside the key, and searched with it, when the referenced record has them. */
const CHAMPS_RECONNUS = ['client_nom', 'date_evenement', 'lieu_reception'] as const;
export const MAX_SUGGESTIONS = 8;

export interface SuggestionReference {
  cle: string;
  libelle: string;
}

const texte = (v: unknown) => (v === undefined || v === null ? '' : String(v).trim());

/** "EVE-2026-0042 — Ngono Marie · 12/12/2026 · Salle Horizon". */
export function libelleReference(r: Valeurs): string {
  const cle = cleAffichage(r);
  const details = CHAMPS_RECONNUS.map((c) => texte(r[c])).filter((t) => t !== '' && t !== cle);
  return details.length === 0 ? cle : `${cle} — ${details.join(' · ')}`;
}

/**
 * Records whose key, client, date or place contains the text typed (accents and case ignored), first those whose
 * key starts with it; none once the text is exactly a key (the choice is made). An empty text offers the first ones.
 */
export function chercherReferences(referencees: readonly Valeurs[], saisie: string, max = MAX_SUGGESTIONS): SuggestionReference[] {
  const q = normaliser(saisie.trim());
  if (q !== '' && referencees.some((r) => cleAffichage(r) === saisie.trim())) return [];
  const trouvees: { s: SuggestionReference; rang: number }[] = [];
  for (const r of referencees) {
    const s = { cle: cleAffichage(r), libelle: libelleReference(r) };
    if (s.cle === '') continue;
    const cle = normaliser(s.cle);
    if (q === '' || cle.startsWith(q)) trouvees.push({ s, rang: 0 });
    else if (normaliser(s.libelle).includes(q)) trouvees.push({ s, rang: 1 });
  }
  return trouvees
    .sort((a, b) => a.rang - b.rang)
    .slice(0, max)
    .map((t) => t.s);
}
