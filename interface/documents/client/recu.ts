// "Reçu de caisse" of a client payment: the amount in figures and in words, and what the event still owes once it
// is counted.
import { afficherMontant } from '../../data/formats/montants';
import type { Valeurs } from '../../data/modele/types';
import { estRecuValide } from '../../data/store/paiements';
import type { DescriptionDocument, Orientation, StructureDocument } from '../modele';
import { encadresClient } from './communs';
import { clientEvenement } from './devis';
import { sommeEnLettres } from './enLettres';
import { chiffrer } from './prestations';
import type { ReglagesClient } from './reglages';
import { reglementDe, reglementsRecus, resteApres, totalRegle } from './reglements';

export const TITRE_RECU = 'Reçu de caisse';

export interface SourcesRecu {
  mouvement: Valeurs;
  /** The event the movement names, when there is one. */
  evenement?: Valeurs;
  /** Cash movements, to know what was paid before. */
  mouvements: readonly Valeurs[];
  reglages: ReglagesClient;
  structure: StructureDocument;
  devise: string;
  orientation?: Orientation;
}

/** Only a validated entry is money received; any other movement gets no receipt. */
export const peutAvoirRecu = (mouvement: Valeurs) => estRecuValide(mouvement);

export function descriptionRecu(s: SourcesRecu): DescriptionDocument {
  const r = reglementDe(s.mouvement);
  const m = (n: number) => afficherMontant(n, s.devise);
  const lignes: string[][] = [
    ['Reçu de', r.payeur || '—'],
    ['Objet', String(s.mouvement.libelle_operation ?? '').trim() || '—'],
    ['Mode de règlement', r.mode],
    ['Date du règlement', r.date || '—'],
    ['Montant reçu', m(r.montant)],
  ];
  let ligneTotaux: string[] | undefined;
  if (s.evenement) {
    const total = chiffrer(s.evenement, [], [], s.reglages).total;
    const recus = reglementsRecus(s.evenement, s.mouvements);
    const i = recus.findIndex((x) => x.reference === r.reference);
    const payeAvant = i < 0 ? totalRegle(recus) : totalRegle(recus.slice(0, i));
    lignes.push(['Montant total de la prestation', m(total)], ['Déjà réglé avant ce reçu', m(payeAvant)]);
    ligneTotaux = ['Reste à payer après ce règlement', m(resteApres(total, recus, r.reference, r.montant))];
  }
  return {
    titre: TITRE_RECU,
    reference: r.reference,
    dateDocument: r.date,
    structure: s.structure,
    orientation: s.orientation ?? 'portrait',
    encadres: s.evenement ? encadresClient(clientEvenement(s.evenement)) : undefined,
    entetes: ['Rubrique', 'Détail'],
    lignes,
    ligneTotaux,
    alignements: ['left', 'right'],
    largeursColonnes: ['50%', '50%'],
    sections: [
      {
        titre: 'Somme en toutes lettres',
        lignes: [`Arrêté le présent reçu à la somme de ${sommeEnLettres(r.montant, s.devise)}.`],
      },
    ],
    signable: true,
  };
}
