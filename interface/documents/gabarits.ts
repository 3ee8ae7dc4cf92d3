// The three documents every module produces from its own definition: the sheet of one record, the statement of a
// list of records and the blank entry form. Headings are the definitions' full labels as written (their "(FCFA)"
// included, whatever the organisation's currency); amounts in cells carry the organisation's label.
import { aujourdhui } from '../data/formats/dates';
import { afficherMontant } from '../data/formats/montants';
import { estChampMontant } from '../data/modele/champs';
import { nombre } from '../data/modele/nombres';
import type { DefinitionChamp, DefinitionModule, Valeurs } from '../data/modele/types';
import { LIGNE_ENTETE, reglagesParDefaut, resolveurTableau, type ReglagesAlignement } from './alignements';
import { GEOMETRIE, type DescriptionDocument, type Orientation, type StructureDocument } from './modele';

export interface ContexteDocument {
  def: DefinitionModule;
  structure: StructureDocument;
  /** Currency label of amounts in cells. */
  devise: string;
  orientation: Orientation;
  reglages?: ReglagesAlignement;
  maintenant?: Date;
}

const texte = (v: unknown): string => (v === undefined || v === null ? '' : String(v));

/** Reference of a one-record document: its first list column's value, else the start of its id. */
export function referenceFiche(def: Pick<DefinitionModule, 'colonnes'>, fiche: Valeurs, premiereColonne = def.colonnes[0]): string {
  const v = premiereColonne !== undefined ? texte(fiche[premiereColonne]).trim() : '';
  return v !== '' ? v : texte(fiche.id).slice(0, 8);
}

export function titreListe(def: Pick<DefinitionModule, 'nom'>, genre: 'apercu' | 'selection'): string {
  return genre === 'apercu' ? `État — ${def.nom}` : `${def.nom} — Sélection`;
}

export const titreVierge = (def: Pick<DefinitionModule, 'nom'>) => `Fiche de saisie vierge — ${def.nom}`;

function base(ctx: ContexteDocument): Pick<DescriptionDocument, 'dateDocument' | 'structure' | 'orientation'> {
  return { dateDocument: aujourdhui(ctx.maintenant), structure: ctx.structure, orientation: ctx.orientation };
}

export function descriptionFiche(ctx: ContexteDocument, fiche: Valeurs): DescriptionDocument {
  const paires = ctx.def.champs.map((champ): [string, string] => {
    const v = fiche[champ.cle];
    if (estChampMontant(champ)) return [champ.libelle, afficherMontant(v, ctx.devise)];
    const t = texte(v).trim();
    return [champ.libelle, t !== '' ? t : '—'];
  });
  const commun = { ...base(ctx), titre: ctx.def.objetCentral, reference: referenceFiche(ctx.def, fiche), signable: true };
  if (ctx.orientation === 'portrait') {
    return {
      ...commun,
      entetes: ['Rubrique', 'Information enregistrée'],
      lignes: paires.map(([l, v]) => [l, v]),
      alignements: ['left', 'left'],
      largeursColonnes: ['34%', '66%'],
    };
  }
  const h = Math.ceil(paires.length / 2);
  const lignes = Array.from({ length: h }, (_, i) => [...paires[i], ...(paires[i + h] ?? ['', ''])]);
  return {
    ...commun,
    entetes: ['Rubrique', 'Information', 'Rubrique', 'Information'],
    lignes,
    alignements: ['left', 'left', 'left', 'left'],
    largeursColonnes: ['19%', '31%', '19%', '31%'],
  };
}

/** The statement's columns: the list columns, completed in landscape with the other non-note fields. */
export function colonnesListe(def: DefinitionModule, orientation: Orientation): DefinitionChamp[] {
  const max = GEOMETRIE[orientation].colonnesListeMax;
  const parCle = (cle: string) => def.champs.find((c) => c.cle === cle);
  const choisies = def.colonnes
    .map(parCle)
    .filter((c): c is DefinitionChamp => c !== undefined)
    .slice(0, GEOMETRIE.portrait.colonnesListeMax);
  if (orientation === 'landscape') {
    for (const c of def.champs) {
      if (choisies.length >= max) break;
      if (c.type === 'textarea' || choisies.includes(c)) continue;
      choisies.push(c);
    }
  }
  return choisies.slice(0, max);
}

export function descriptionListe(ctx: ContexteDocument, fiches: readonly Valeurs[], titre: string): DescriptionDocument {
  const reglages = ctx.reglages ?? reglagesParDefaut();
  const colonnes = colonnesListe(ctx.def, ctx.orientation);
  const montants = colonnes.map(estChampMontant);
  const cellule = (c: DefinitionChamp, i: number, f: Valeurs) => (montants[i] ? afficherMontant(f[c.cle], ctx.devise) : texte(f[c.cle]));
  const resoudre = resolveurTableau(reglages, colonnes);
  const alignementsEntetes = colonnes.map((_, i) => resoudre(LIGNE_ENTETE, i));
  const description: DescriptionDocument = {
    ...base(ctx),
    titre,
    entetes: colonnes.map((c) => c.libelle),
    lignes: fiches.map((f) => colonnes.map((c, i) => cellule(c, i, f))),
    alignements: alignementsEntetes.map((a) => a.h),
    alignementsEntetes,
    alignementsCellules: fiches.map((f) => colonnes.map((_, i) => resoudre(texte(f.id), i))),
    densiteTableau: reglages.densiteGlobale,
    signable: true,
  };
  if (fiches.length === 1 && colonnes.length > 0) description.reference = referenceFiche(ctx.def, fiches[0], colonnes[0].cle);
  if (fiches.length >= 2 && montants.some(Boolean)) {
    description.ligneTotaux = colonnes.map((c, i) => {
      if (i === 0) return `TOTAL (${fiches.length})`;
      if (!montants[i]) return '';
      return afficherMontant(
        fiches.reduce((s, f) => s + nombre(f[c.cle]), 0),
        ctx.devise,
      );
    });
  }
  return description;
}

export function descriptionVierge(ctx: ContexteDocument): DescriptionDocument {
  const champs = ctx.def.champs.filter((c) => c.type !== 'calcule').slice(0, GEOMETRIE[ctx.orientation].champsViergeMax);
  const nombreLignes = ctx.orientation === 'portrait' ? 12 : 10;
  return {
    ...base(ctx),
    titre: titreVierge(ctx.def),
    entetes: ['Repère', ...champs.map((c) => c.libelle), 'Reporté', 'Réf. app'],
    lignes: Array.from({ length: nombreLignes }, (_, i) => [String(i + 1), ...champs.map(() => ''), '[ ]', '']),
    signable: false,
  };
}
