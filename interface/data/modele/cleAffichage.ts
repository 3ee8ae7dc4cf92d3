// The text that names a record in pickers, menus and confirmations, and that reference fields store.
import type { Valeurs } from './types';

const CLES_PRIORITAIRES = [
  'numero_evenement',
  'numero_contrat',
  'immatriculation',
  'nom_complet',
  'designation',
  'libelle',
  'numero_dossier',
  'code_client',
  'code_produit',
  'reference_article',
  'numero',
  'id',
] as const;

const texte = (v: unknown): string => (v === undefined || v === null ? '' : String(v).trim());

export function cleAffichage(valeurs: Valeurs): string {
  for (const cle of CLES_PRIORITAIRES) {
    const t = texte(valeurs[cle]);
    if (t !== '') return t;
  }
  // Only values without an id get this far (a record being created).
  for (const [cle, v] of Object.entries(valeurs)) {
    if (!/^(numero|reference|code)/.test(cle)) continue;
    const t = texte(v);
    if (t !== '') return t;
  }
  return texte(valeurs.id);
}
