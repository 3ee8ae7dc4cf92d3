// What the quote, the invoice and the credit note share: the client and event blocks, the priced table, the amount
// in words and the caterer's payment details.
import { afficherMontant } from '../../data/formats/montants';
import type { DescriptionDocument, EncadreDocument, Orientation } from '../modele';
import { sommeEnLettres } from './enLettres';
import type { Chiffrage } from './prestations';
import { afficherTaux } from './reglages';

export interface ClientEvenement {
  numero: string;
  type: string;
  date: string;
  heure: string;
  lieu: string;
  client: string;
  telephone: string;
  /** "200 convives", or '' when unknown. */
  convives?: string;
}

/** Client and event blocks; empty parts left out, a missing client said so rather than left blank. */
export function encadresClient(c: ClientEvenement): EncadreDocument[] {
  const quand = [c.date && `Le ${c.date}`, c.heure && `à ${c.heure}`].filter(Boolean).join(' ');
  return [
    { titre: 'Client', lignes: [c.client || 'Client non renseigné', c.telephone && `Tél. / WhatsApp : ${c.telephone}`].filter(Boolean) },
    {
      titre: 'Événement',
      lignes: [
        [c.type, c.numero && `dossier ${c.numero}`].filter(Boolean).join(' — ') || 'Événement',
        quand,
        c.lieu,
        c.convives ?? '',
      ].filter(Boolean),
    },
  ];
}

/** The priced table: lines, tax when there is one, and `libelleTotal` on the totals row. */
export function tableauPrestations(
  c: Chiffrage,
  devise: string,
  orientation: Orientation,
  libelleTotal: string,
): Pick<DescriptionDocument, 'entetes' | 'lignes' | 'ligneTotaux' | 'alignements' | 'largeursColonnes'> {
  const m = (n: number) => afficherMontant(n, devise);
  const lignes = c.lignes.map((l) => [
    l.designation,
    l.quantite,
    l.prixUnitaire === undefined ? '' : m(l.prixUnitaire),
    l.montant === undefined ? 'Inclus' : m(l.montant),
  ]);
  if (c.taxe) {
    lignes.push(['Total hors taxes', '', '', m(c.totalHT)], [`${c.taxe.libelle} ${afficherTaux(c.taxe.taux)}`, '', '', m(c.taxe.montant)]);
  }
  return {
    entetes: ['Désignation', 'Quantité', 'Prix unitaire', 'Montant'],
    lignes,
    ligneTotaux: [c.taxe ? `${libelleTotal} TTC` : libelleTotal, '', '', m(c.total)],
    alignements: ['left', 'right', 'right', 'right'],
    largeursColonnes: orientation === 'portrait' ? ['46%', '16%', '18%', '20%'] : ['54%', '14%', '15%', '17%'],
  };
}

/** "Arrêté le présent devis à la somme de trois millions de francs CFA." */
export function arrete(document: string, montant: number, devise: string): string {
  return `${document} à la somme de ${sommeEnLettres(montant, devise)} (${afficherMontant(montant, devise)}).`;
}

/** Mobile Money numbers (one a line) and the bank account, or nothing when neither is set. */
export function sectionCoordonnees(mobileMoney: string, compteBancaire: string): EncadreDocument[] {
  const lignes = mobileMoney
    .split('\n')
    .map((l) => l.trim())
    .filter((l) => l !== '');
  const banque = compteBancaire.trim();
  if (banque !== '') lignes.push(`Virement bancaire : ${banque}`);
  return lignes.length > 0 ? [{ titre: 'Coordonnées de paiement', lignes }] : [];
}

/** Paragraphs of a settings text: one a line, blank lines dropped. */
export const paragraphes = (t: string) =>
  t
    .split('\n')
    .map((l) => l.trim())
    .filter((l) => l !== '');
