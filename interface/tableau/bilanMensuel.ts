// "Bilan mensuel": the dashboard's twelve months as an A4 document, so it prints and saves like every other one.
import { aujourdhui } from '../data/formats/dates';
import { afficherMontant } from '../data/formats/montants';
import type { DescriptionDocument, StructureDocument } from '../documents/modele';
import { afficherPourcent, REGLE_ANNULEES } from '../evenement/rentabilite';
import { moisLong, type DouzeMois } from './regles';

export const TITRE_BILAN_MENSUEL = 'Bilan mensuel';

const pourcent = (marge: number, recette: number) => (recette > 0 ? afficherPourcent((marge / recette) * 100) : '—');

export function descriptionBilanMensuel(
  d: DouzeMois,
  structure: StructureDocument,
  devise: string,
  maintenant?: Date,
): DescriptionDocument {
  const lignes = d.mois.map((m) => [
    moisLong(m.mois),
    String(m.evenements),
    afficherMontant(m.recette, devise),
    afficherMontant(m.couts, devise),
    afficherMontant(m.marge, devise),
    pourcent(m.marge, m.recette),
  ]);
  const recette = d.mois.reduce((s, m) => s + m.recette, 0);
  const couts = d.mois.reduce((s, m) => s + m.couts, 0);
  const notes: string[][] = [['Règle de calcul', '', REGLE_ANNULEES, '', '', '']];
  if (d.sansTotal.length > 0) notes.push([`Événements sans montant total lisible : ${d.sansTotal.length}`, '', 'hors totaux', '', '', '']);
  if (d.sansDate.length > 0) notes.push([`Événements sans date lisible : ${d.sansDate.length}`, '', 'hors totaux', '', '', '']);
  const premier = d.mois[0]?.mois ?? '';
  const dernier = d.mois[d.mois.length - 1]?.mois ?? '';
  return {
    titre: TITRE_BILAN_MENSUEL,
    reference: premier && dernier ? `${moisLong(premier)} – ${moisLong(dernier)}` : undefined,
    dateDocument: aujourdhui(maintenant),
    structure,
    entetes: ['Mois', 'Événements', 'Recette devisée', 'Coûts', 'Marge brute', 'Marge %'],
    lignes: [...lignes, ...notes],
    ligneTotaux: [
      'Total 12 mois',
      String(d.mois.reduce((s, m) => s + m.evenements, 0)),
      afficherMontant(recette, devise),
      afficherMontant(couts, devise),
      afficherMontant(recette - couts, devise),
      pourcent(recette - couts, recette),
    ],
    alignements: ['left', 'right', 'right', 'right', 'right', 'right'],
    largeursColonnes: ['20%', '12%', '19%', '17%', '19%', '13%'],
    signable: false,
    orientation: 'portrait',
  };
}
