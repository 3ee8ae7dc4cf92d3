// "Devis et contrat traiteur": what the client signs. Built from the event as it stands, so it follows every change
// until the client's "Bon pour accord".
import { aujourdhui } from '../../data/formats/dates';
import { afficherMontant } from '../../data/formats/montants';
import { cleAffichage } from '../../data/modele/cleAffichage';
import type { Valeurs } from '../../data/modele/types';
import type { DescriptionDocument, Orientation, StructureDocument } from '../modele';
import { arrete, encadresClient, paragraphes, sectionCoordonnees, tableauPrestations, type ClientEvenement } from './communs';
import { echeancier } from './echeances';
import { chiffrer } from './prestations';
import { afficherTaux, type ReglagesClient } from './reglages';

export const TITRE_DEVIS = 'Devis et contrat traiteur';

export interface SourcesDevis {
  evenement: Valeurs;
  cuisine: readonly Valeurs[];
  missions: readonly Valeurs[];
  reglages: ReglagesClient;
  structure: StructureDocument;
  devise: string;
  orientation?: Orientation;
  maintenant?: Date;
}

const texte = (v: unknown) => (v === undefined || v === null ? '' : String(v).trim());

export function clientEvenement(e: Valeurs): ClientEvenement {
  const q = texte(e.quantite);
  return {
    numero: cleAffichage(e),
    type: texte(e.type_evenement),
    date: texte(e.date_evenement),
    heure: texte(e.heure_service),
    lieu: texte(e.lieu_reception),
    client: texte(e.client_nom),
    telephone: texte(e.telephone_client),
    convives: q === '' ? '' : `${q} convives`,
  };
}

export function descriptionDevis(s: SourcesDevis): DescriptionDocument {
  const orientation = s.orientation ?? 'portrait';
  const date = aujourdhui(s.maintenant);
  const c = chiffrer(s.evenement, s.cuisine, s.missions, s.reglages);
  const e = echeancier(c.total, texte(s.evenement.date_evenement), date, s.reglages);
  const m = (n: number) => afficherMontant(n, s.devise);
  const quand = (d: string | undefined) => (d ? `, à régler au plus tard le ${d}` : '');
  return {
    titre: TITRE_DEVIS,
    reference: cleAffichage(s.evenement),
    dateDocument: date,
    structure: s.structure,
    orientation,
    encadres: encadresClient(clientEvenement(s.evenement)),
    ...tableauPrestations(c, s.devise, orientation, 'Total'),
    sections: [
      {
        titre: 'Acompte et solde',
        lignes: [
          `Acompte (${afficherTaux(s.reglages.acomptePourcent)}) : ${m(e.acompte.montant)}${quand(e.acompte.date)}.`,
          `Solde : ${m(e.solde.montant)}${quand(e.solde.date)}.`,
          arrete('Arrêté le présent devis', c.total, s.devise),
        ],
      },
      { titre: 'Validité', lignes: [`Devis valable ${s.reglages.validiteJours} jours, jusqu'au ${e.validite ?? '—'}.`] },
      ...(paragraphes(s.reglages.conditions).length > 0 ? [{ titre: 'Conditions', lignes: paragraphes(s.reglages.conditions) }] : []),
      ...sectionCoordonnees(s.reglages.numerosMobileMoney, s.reglages.compteBancaire),
    ],
    accordClient: { titre: 'Bon pour accord', lignes: ['Date : ____ / ____ / ________', 'Nom : ____________________________'] },
    signable: true,
  };
}

/** "devis-EVE-2026-011-<time>.pdf": only safe characters of the event number reach the file name. */
export function nomFichierClient(genre: string, cle: string, maintenant = Date.now()): string {
  const sur = cle
    .replace(/[^A-Za-z0-9-]+/g, '-')
    .replace(/^-+|-+$/g, '')
    .slice(0, 40);
  return `${genre}-${sur !== '' ? `${sur}-` : ''}${maintenant}.pdf`;
}
