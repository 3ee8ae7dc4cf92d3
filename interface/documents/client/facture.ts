// "Facture définitive" and its "Avoir", drawn only from the stored piece: nothing here reads the event, so an issued
// invoice prints the same whatever became of it.
import { afficherMontant } from '../../data/formats/montants';
import { structureDePiece, type PieceFacturation } from './piece';
import type { DescriptionDocument, Orientation, StructureDocument } from '../modele';
import { arrete, encadresClient, sectionCoordonnees, tableauPrestations } from './communs';
import { totauxParMode } from './reglements';

export const titrePiece = (p: Pick<PieceFacturation, 'genre' | 'numero'>) => `${p.genre === 'avoir' ? 'Avoir' : 'Facture'} n° ${p.numero}`;

export function descriptionPiece(
  p: PieceFacturation,
  structure: StructureDocument,
  orientation: Orientation = 'portrait',
): DescriptionDocument {
  const m = (n: number) => afficherMontant(n, p.devise);
  const avoir = p.genre === 'avoir';
  const tableau = tableauPrestations(p.chiffrage, p.devise, orientation, avoir ? "Montant de l'avoir" : 'Total de la facture');
  const sections: DescriptionDocument['sections'] = [];
  if (avoir) {
    sections.push({
      titre: 'Objet',
      lignes: [
        `Avoir annulant la facture n° ${p.factureReference ?? ''}${p.factureDate ? ` du ${p.factureDate}` : ''}.`,
        ...(p.motif ? [`Motif : ${p.motif}`] : []),
        arrete('Arrêté le présent avoir', p.chiffrage.total, p.devise),
      ],
    });
  } else {
    const recus = p.reglements.map((r) => `${r.date} — ${r.mode}${r.reference ? ` — ${r.reference}` : ''} : ${m(r.montant)}`);
    const parMode = totauxParMode(p.reglements).map((t) => `${t.mode} : ${m(t.montant)}`);
    sections.push(
      {
        titre: 'Règlements reçus',
        lignes: recus.length > 0 ? [...recus, `Total réglé : ${m(p.totalRegle)}`] : ['Aucun règlement reçu à la date de la facture.'],
      },
      ...(parMode.length > 1 ? [{ titre: 'Réglé par mode de paiement', lignes: parMode }] : []),
      {
        titre: 'Solde dû',
        lignes: [`Reste à payer : ${m(p.solde)}`, arrete('Arrêtée la présente facture', p.chiffrage.total, p.devise)],
      },
      ...sectionCoordonnees(p.mobileMoney, p.compteBancaire),
    );
  }
  return {
    titre: titrePiece(p),
    reference: p.evenement.numero,
    dateDocument: p.dateEmission,
    structure: structureDePiece(p, structure),
    orientation,
    encadres: encadresClient(p.evenement),
    ...tableau,
    sections,
    signable: true,
  };
}
