// Stock of ingredients and reception equipment.
import { autoAujourdhui, autoReference, produitPlancher } from '../modele/champs';
import { compterStatut, compterTout, sommeHorsAnnulees } from '../modele/indicateurs';
import { nombre } from '../modele/nombres';
import type { DefinitionModule, Valeurs } from '../modele/types';

export const STATUT_STOCK_BAS = 'Stock bas';
export const INDICATEUR_ALERTE = 'Articles en alerte stock';

/** In alert when marked "Stock bas" or when the quantity has reached the threshold (empty values read as 0). */
export const enAlerte = (f: Valeurs) => f.statut === STATUT_STOCK_BAS || nombre(f.quantite_stock) <= nombre(f.seuil_alerte);

export const module3: DefinitionModule = {
  id: 'module3',
  nom: 'Stocks ingrédients et matériel',
  nomCourt: 'Stocks',
  icone: 'inventaire',
  table: 'stock_ingredients_materiel',
  objetCentral: 'Article / Matériel',
  champs: [
    {
      cle: 'reference_article',
      libelle: 'Code article / matériel',
      type: 'texte',
      obligatoire: true,
      court: true,
      auto: autoReference('ART'),
    },
    { cle: 'designation', libelle: 'Désignation (ingrédient ou matériel)', type: 'texte', obligatoire: true },
    {
      cle: 'categorie_stock',
      libelle: 'Catégorie',
      type: 'select',
      obligatoire: true,
      court: true,
      options: [
        'Équipement chaud / froid (Chafing, Glacières)',
        'Vaisselle & Couverts',
        'Nappage & Décoration salle',
        'Denrées sèches & Épices',
        'Viandes, Poissons & Frais',
        'Boissons & Consommables',
      ],
    },
    { cle: 'unite', libelle: 'Unité', type: 'select', court: true, options: ['Pièce', 'Kg', 'Litre', 'Carton / Pack', 'Lot de 10', 'Sac'] },
    { cle: 'quantite_stock', libelle: 'Quantité en stock', type: 'entier', obligatoire: true, court: true },
    { cle: 'seuil_alerte', libelle: "Seuil d'alerte", type: 'entier', obligatoire: true, court: true },
    { cle: 'prix_unitaire', libelle: 'Coût unitaire / valeur (FCFA)', type: 'montant', obligatoire: true, court: true },
    {
      cle: 'valeur_stock',
      libelle: 'Valeur totale du stock (FCFA)',
      type: 'calcule',
      court: true,
      calcule: produitPlancher('quantite_stock', 'prix_unitaire'),
    },
    { cle: 'emplacement', libelle: 'Emplacement', type: 'texte', court: true },
    { cle: 'date_inventaire', libelle: "Date d'inventaire", type: 'date', court: true, auto: autoAujourdhui },
    {
      cle: 'statut',
      libelle: 'Statut stock',
      type: 'statut',
      obligatoire: true,
      court: true,
      options: ['Disponible', 'Stock bas', 'Réservé événement', 'En lavage / Entretien', 'Rupture'],
    },
    { cle: 'observations', libelle: 'Fournisseur, état matériel ou DLC', type: 'textarea' },
  ],
  colonnes: ['reference_article', 'designation', 'categorie_stock', 'quantite_stock', 'valeur_stock', 'statut'],
  triDefaut: { colonne: 'reference_article', sens: 'asc' },
  indicateurs: [
    { libelle: 'Valeur totale du stock', estMontant: true, terme: sommeHorsAnnulees('valeur_stock') },
    { libelle: INDICATEUR_ALERTE, terme: (f) => (enAlerte(f) ? 1 : 0) },
    { libelle: 'Stocks (Disponible)', terme: compterStatut('Disponible') },
    { libelle: 'Total stocks', terme: compterTout },
  ],
  documents: [
    { id: 'etat-stock', nom: 'Inventaire ingrédients et matériel A4', format: 'A4', signable: true },
    { id: 'bon-materiel', nom: 'Fiche sortie et retour matériel salle A4', format: 'A4', signable: true },
  ],
  parametres: [],
  alerte: { statut: STATUT_STOCK_BAS, indicateur: INDICATEUR_ALERTE, quantite: 'quantite_stock', unite: 'unite', estEnAlerte: enAlerte },
  exemples: [
    {
      reference_article: 'MAT-CHF-001',
      designation: 'Chafing dish inox 9 L avec brûleurs gel',
      categorie_stock: 'Équipement chaud / froid (Chafing, Glacières)',
      unite: 'Pièce',
      quantite_stock: 16,
      seuil_alerte: 4,
      prix_unitaire: 45000,
      emplacement: 'Dépôt matériel — Étagère A1',
      date_inventaire: '28/11/2026',
      statut: 'Disponible',
      observations: 'Matériel complet vérifié avec bacs inox et couvercles.',
    },
    {
      reference_article: 'MAT-VAI-002',
      designation: 'Lot de 10 assiettes porcelaine blanche + couverts inox',
      categorie_stock: 'Vaisselle & Couverts',
      unite: 'Lot de 10',
      quantite_stock: 30,
      seuil_alerte: 8,
      prix_unitaire: 28000,
      emplacement: 'Dépôt vaisselle — Caisses B1-B6',
      date_inventaire: '28/11/2026',
      statut: 'Réservé événement',
      observations: '20 lots réservés pour le mariage Aubry & Delorme (12/12/2026).',
    },
    {
      reference_article: 'ING-RIZ-003',
      designation: 'Riz parfumé supérieur sac 25 kg & huile végétale',
      categorie_stock: 'Denrées sèches & Épices',
      unite: 'Sac',
      quantite_stock: 3,
      seuil_alerte: 5,
      prix_unitaire: 22500,
      emplacement: 'Réserve sèche cuisine',
      date_inventaire: '28/11/2026',
      statut: 'Stock bas',
      observations: "Seuil d'alerte atteint : prévoir réapprovisionnement avant le 04/12.",
    },
  ],
};
