// "Bilan de l'événement": the event file as one A4 document description, so it gets the band, identity row,
// signature block and footer of every other document, and saves, prints and previews the same way.
import { aujourdhui } from '../data/formats/dates';
import { afficherMontant } from '../data/formats/montants';
import type { DescriptionDocument, StructureDocument } from '../documents/modele';
import { texte } from './lecture';
import { afficherPourcent, REGLE_ANNULEES, type DossierEvenement, type LigneDossier } from './rentabilite';

export const TITRE_BILAN = "Bilan de l'événement";

const NOMS_LIGNES: Readonly<Record<LigneDossier['type'], string>> = { cuisine: 'Cuisine', mission: 'Mission', caisse: 'Caisse' };

/** Amount cell of a line: unreadable amounts say so instead of showing 0. */
export function montantLigne(l: LigneDossier, devise: string): string {
  return l.montant === undefined ? 'Montant illisible' : afficherMontant(l.montant, devise);
}

/** "Annulée — hors totaux" and the like: why a line shown is not summed. */
export function motifExclusion(l: LigneDossier): string {
  if (l.exclusion === 'annulee') return 'Annulée — hors totaux';
  if (l.exclusion === 'illisible') return 'Montant illisible — hors totaux';
  return '';
}

export function detailLigne(l: LigneDossier): string {
  const parts: string[] = [];
  if (l.type === 'cuisine' && l.quantite !== undefined) parts.push(`${l.quantite} portions`);
  if (l.type === 'mission' && l.quantite !== undefined) parts.push(`${l.quantite} agents`);
  if (l.type === 'caisse') parts.push(l.sens === 'entree' ? 'Reçu' : 'Dépensé', l.mode ?? '');
  parts.push(l.date, l.statut, motifExclusion(l));
  return parts.filter((p) => p !== '').join(' · ');
}

const opt = (n: number | undefined, devise: string) => (n === undefined ? '—' : afficherMontant(n, devise));

export function descriptionBilan(
  d: DossierEvenement,
  structure: StructureDocument,
  devise: string,
  maintenant?: Date,
): DescriptionDocument {
  const e = d.evenement;
  const r = d.rentabilite;
  const v = d.devis;
  const lignes: string[][] = [
    ['Client', texte(e.client_nom) || '—', ''],
    ['Événement', [texte(e.type_evenement), texte(e.date_evenement), texte(e.lieu_reception)].filter(Boolean).join(' · ') || '—', ''],
    [
      'Devis',
      `${v.convives ?? '—'} convives × ${opt(v.prixParConvive, devise)}${v.annule ? ' · Annulée — hors totaux' : ''}`,
      opt(v.total, devise),
    ],
    ['Acompte / total versé', '', opt(v.verse, devise)],
    ['Solde restant à payer', '', opt(v.reste, devise)],
  ];
  for (const l of [...d.cuisine, ...d.missions, ...d.caisse]) {
    lignes.push([`${NOMS_LIGNES[l.type]} — ${l.libelle || l.reference || '—'}`, detailLigne(l), montantLigne(l, devise)]);
  }
  for (const m of d.parMode) {
    lignes.push([
      `Caisse par mode — ${m.mode}`,
      `Reçu ${afficherMontant(m.recu, devise)} · Dépensé ${afficherMontant(m.depense, devise)}`,
      '',
    ]);
  }
  lignes.push(
    ['Recette devisée', v.annule ? 'Événement annulé' : '', opt(r.recette, devise)],
    ['Coûts cuisine', '', afficherMontant(r.coutCuisine, devise)],
    ['Coûts équipe', '', afficherMontant(r.coutEquipe, devise)],
    ['Achats et dépenses rattachés', '', afficherMontant(r.achats, devise)],
    ['Total des coûts', '', afficherMontant(r.couts, devise)],
    ['Coût par convive', '', opt(r.coutParConvive, devise)],
    ['Encaissé sur le devis', '', afficherMontant(r.encaisse, devise)],
    ['Reste à encaisser', '', opt(r.resteAEncaisser, devise)],
    ['Règle de calcul', REGLE_ANNULEES, ''],
  );
  return {
    titre: TITRE_BILAN,
    reference: d.cle,
    dateDocument: aujourdhui(maintenant),
    structure,
    entetes: ['Rubrique', 'Détail', 'Montant'],
    lignes,
    ligneTotaux: [
      'Marge brute',
      r.marge === undefined ? 'Devis sans montant total' : afficherPourcent(r.margePourcent),
      opt(r.marge, devise),
    ],
    alignements: ['left', 'left', 'right'],
    largeursColonnes: ['30%', '46%', '24%'],
    signable: true,
    orientation: 'portrait',
  };
}

/** "bilan-evenement-EVE-2026-011-<time>.pdf": only safe characters of the event number reach the file name. */
export function nomFichierBilan(cle: string, maintenant = Date.now()): string {
  const sur = cle
    .replace(/[^A-Za-z0-9-]+/g, '-')
    .replace(/^-+|-+$/g, '')
    .slice(0, 40);
  return `bilan-evenement-${sur !== '' ? `${sur}-` : ''}${maintenant}.pdf`;
}
