// Cash register: entries, expenses and profitability. The dashes in the movement types are em dashes.
import { autoAujourdhui, autoReference } from '../modele/champs';
import { STATUT_ANNULE, compterStatut } from '../modele/indicateurs';
import { nombre } from '../modele/nombres';
import type { DefinitionModule, Valeurs } from '../modele/types';

/** A movement is an entry when its type contains "entr"; anything else, an empty type included, is an exit. */
const estEntree = (f: Valeurs) =>
  String(f.type_mouvement ?? '')
    .toLowerCase()
    .includes('entr');
const entree = (f: Valeurs) => (f.statut !== STATUT_ANNULE && estEntree(f) ? nombre(f.montant_mvt) : 0);
const sortie = (f: Valeurs) => (f.statut !== STATUT_ANNULE && !estEntree(f) ? nombre(f.montant_mvt) : 0);

export const module5: DefinitionModule = {
  id: 'module5',
  nom: 'Caisse, achats et rentabilité',
  nomCourt: 'Caisse',
  icone: 'banque',
  table: 'caisse_encaissements_depenses',
  objetCentral: 'Mouvement de caisse',
  champs: [
    { cle: 'reference_mvt', libelle: 'Référence pièce', type: 'texte', obligatoire: true, court: true, auto: autoReference('CAI') },
    { cle: 'date_mvt', libelle: "Date de l'opération", type: 'date', obligatoire: true, court: true, auto: autoAujourdhui },
    {
      cle: 'type_mouvement',
      libelle: 'Type de mouvement',
      type: 'select',
      obligatoire: true,
      court: true,
      options: [
        'Entrée \u2014 Acompte / Solde client',
        'Sortie \u2014 Achats marché & ingrédients',
        'Sortie \u2014 Cachets équipe cuisine / salle',
        'Sortie \u2014 Transport, gaz & emballages',
        'Sortie \u2014 Location matériel',
      ],
    },
    { cle: 'numero_evenement', libelle: 'Événement rattaché', type: 'reference', court: true, reference: 'evenements_devis' },
    { cle: 'libelle_operation', libelle: "Libellé de l'opération", type: 'texte', obligatoire: true },
    { cle: 'tiers_nom', libelle: 'Client, fournisseur ou agent', type: 'texte', obligatoire: true, court: true },
    {
      cle: 'mode_paiement',
      libelle: 'Mode de règlement',
      type: 'select',
      obligatoire: true,
      court: true,
      options: ['MTN Mobile Money', 'Airtel Money', 'Espèces', 'Orange Money', 'Wave', 'Virement bancaire'],
    },
    { cle: 'montant_mvt', libelle: 'Montant (FCFA)', type: 'montant', obligatoire: true, court: true },
    { cle: 'statut', libelle: 'Statut', type: 'statut', obligatoire: true, court: true, options: ['Validé', 'En attente', 'Annulée'] },
    { cle: 'observations', libelle: 'Justificatif ou référence transfert', type: 'textarea' },
  ],
  colonnes: ['reference_mvt', 'date_mvt', 'type_mouvement', 'tiers_nom', 'montant_mvt', 'statut'],
  triDefaut: { colonne: 'date_mvt', sens: 'desc' },
  indicateurs: [
    { libelle: 'Total entrées', estMontant: true, terme: entree },
    { libelle: 'Total sorties', estMontant: true, terme: sortie },
    { libelle: 'Solde net', estMontant: true, deduit: ([entrees, sorties]) => entrees - sorties },
    { libelle: 'Caisse (Validé)', terme: compterStatut('Validé') },
  ],
  documents: [
    { id: 'recu-caisse', nom: 'Reçu de caisse traiteur A4', format: 'A4', signable: true },
    { id: 'bilan-caisse', nom: 'Bilan financier événementiel A4', format: 'A4', signable: true },
  ],
  parametres: [],
  exemples: [
    {
      reference_mvt: 'CAI-2026-101',
      date_mvt: '26/11/2026',
      type_mouvement: 'Entrée \u2014 Acompte / Solde client',
      numero_evenement: 'EVE-2026-011',
      libelle_operation: 'Acompte 60 % Mariage Aubry & Delorme (200 convives)',
      tiers_nom: 'Famille Aubry & Delorme',
      mode_paiement: 'Virement bancaire',
      montant_mvt: 1800000,
      statut: 'Validé',
      observations: "Bordereau virement vérifié. Solde de 1 200 000 FCFA attendu 48h avant l'événement.",
    },
    {
      reference_mvt: 'CAI-2026-102',
      date_mvt: '27/11/2026',
      type_mouvement: 'Entrée \u2014 Acompte / Solde client',
      numero_evenement: 'EVE-2026-012',
      libelle_operation: 'Règlement intégral Séminaire Société Orbis (80 pers.)',
      tiers_nom: 'Direction Générale Société Orbis',
      mode_paiement: 'MTN Mobile Money',
      montant_mvt: 960000,
      statut: 'Validé',
      observations: 'Paiement intégral encaissé avant production.',
    },
    {
      reference_mvt: 'CAI-2026-103',
      date_mvt: '28/11/2026',
      type_mouvement: 'Sortie \u2014 Achats marché & ingrédients',
      numero_evenement: 'EVE-2026-012',
      libelle_operation: 'Approvisionnement frais, volailles, poissons et condiments',
      tiers_nom: 'Marché central & Grossiste Frais Brazzaville',
      mode_paiement: 'Espèces',
      montant_mvt: 340000,
      statut: 'Validé',
      observations: 'Tickets et reçus fournisseur archivés dans le classeur du mois.',
    },
  ],
};
