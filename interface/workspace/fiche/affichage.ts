// How a stored value reads in the list, the record sheet and the WhatsApp summary.
import { afficherMontant } from '../../data/formats/montants';
import { estChampMontant } from '../../data/modele/champs';
import type { DefinitionChamp, DefinitionModule, Valeurs } from '../../data/modele/types';
import { libelleCompact } from '../formulaire/libelles';

const texte = (v: unknown): string => (v === undefined || v === null ? '' : String(v));

/** List cell text (status badges are drawn by the caller). */
export function texteCellule(champ: DefinitionChamp | undefined, valeur: unknown, devise: string): string {
  if (champ && estChampMontant(champ)) return afficherMontant(valeur, devise);
  return texte(valeur);
}

export interface ChampFiche {
  cle: string;
  libelle: string;
  texte: string;
  statut: boolean;
  pleineLargeur: boolean;
}

/** The sheet's fields in definition order: amounts formatted, "—" for a missing value, long values full width. */
export function champsFiche(def: DefinitionModule, fiche: Valeurs, devise: string): ChampFiche[] {
  return def.champs.map((champ) => {
    const v = fiche[champ.cle];
    let t: string;
    if (estChampMontant(champ)) t = afficherMontant(v, devise);
    else if (v === undefined || v === null) t = '—';
    else t = String(v);
    return {
      cle: champ.cle,
      libelle: libelleCompact(champ, devise),
      texte: t,
      statut: champ.type === 'statut' && t !== '—' && t !== '',
      pleineLargeur: champ.type === 'textarea' || t.length > 26,
    };
  });
}

/** Heading of the sheet: the first list column's value, else the start of the id. */
export function titreFiche(def: DefinitionModule, fiche: Valeurs): string {
  const premiere = def.colonnes[0];
  const v = premiere !== undefined ? texte(fiche[premiere]).trim() : '';
  return `Fiche ${def.objetCentral} — ${v !== '' ? v : texte(fiche.id).slice(0, 8)}`;
}

/** The WhatsApp summary: organisation and object in bold, then one line per filled field. */
export function resumeWhatsApp(def: DefinitionModule, fiche: Valeurs, nomOrganisme: string, devise: string): string {
  const lignes = [`*${nomOrganisme} — ${def.objetCentral}*`];
  for (const champ of def.champs) {
    const v = fiche[champ.cle];
    if (v === undefined || v === null || String(v).trim() === '') continue;
    lignes.push(`- ${champ.libelle} : ${estChampMontant(champ) ? afficherMontant(v, devise) : String(v)}`);
  }
  return lignes.join('\n');
}
