// What the client is charged for: the event's formula at guests × price per guest, then, by the owner's choice, the
// dishes and the service missions linked to the event as what the formula includes. Kitchen and mission amounts are
// the caterer's own costs: they never reach a client's document, those lines read "Inclus".
import { cleAffichage } from '../../data/modele/cleAffichage';
import { nombre } from '../../data/modele/nombres';
import type { Valeurs } from '../../data/modele/types';
import type { ReglagesClient } from './reglages';

export interface LignePrestation {
  designation: string;
  /** Quantity with its unit: "200 convives", "10 agents". */
  quantite: string;
  prixUnitaire?: number;
  /** Undefined for a line included in the formula. */
  montant?: number;
}

export interface Taxe {
  libelle: string;
  taux: number;
  montant: number;
}

export interface Chiffrage {
  lignes: LignePrestation[];
  totalHT: number;
  /** Only when a rate is set. */
  taxe?: Taxe;
  /** What the client owes in all. */
  total: number;
}

const texte = (v: unknown) => (v === undefined || v === null ? '' : String(v).trim());
const annulee = (f: Valeurs) => texte(f.statut) === 'Annulée';

function quantite(v: unknown, unite: string): string {
  const t = texte(v);
  if (t === '') return '';
  const n = nombre(v);
  return `${n} ${unite}${Math.abs(n) >= 2 ? 's' : ''}`;
}

/** "Mariage — Buffet Prestige Complet", whichever parts the event carries. */
export function designationFormule(e: Valeurs): string {
  const parts = [texte(e.type_evenement), texte(e.formule_buffet)].filter((p) => p !== '');
  return parts.length > 0 ? parts.join(' — ') : 'Prestation traiteur';
}

/**
 * Lines and totals of an event. The formula is priced as the event record prices it, max(0, guests × price); the
 * tax, when a rate is set, is rounded to the franc on the whole.
 */
export function chiffrer(
  evenement: Valeurs,
  cuisine: readonly Valeurs[],
  missions: readonly Valeurs[],
  r: Pick<ReglagesClient, 'afficherCuisine' | 'afficherMissions' | 'tauxTaxe' | 'libelleTaxe'>,
): Chiffrage {
  const cle = cleAffichage(evenement);
  const lies = (f: Valeurs) => texte(f.numero_evenement) === cle && !annulee(f);
  const prix = nombre(evenement.prix_unitaire);
  const totalHT = Math.max(0, nombre(evenement.quantite) * prix);
  const lignes: LignePrestation[] = [
    { designation: designationFormule(evenement), quantite: quantite(evenement.quantite, 'convive'), prixUnitaire: prix, montant: totalHT },
  ];
  if (r.afficherCuisine) {
    for (const f of cuisine.filter(lies)) {
      lignes.push({
        designation: texte(f.designation) || texte(f.categorie_cuisine) || 'Cuisine',
        quantite: quantite(f.quantite, 'portion'),
      });
    }
  }
  if (r.afficherMissions) {
    for (const f of missions.filter(lies))
      lignes.push({ designation: texte(f.type_mission) || 'Service', quantite: quantite(f.quantite, 'agent') });
  }
  if (!(r.tauxTaxe > 0)) return { lignes, totalHT, total: totalHT };
  const taxe: Taxe = { libelle: r.libelleTaxe, taux: r.tauxTaxe, montant: Math.round((totalHT * r.tauxTaxe) / 100) };
  return { lignes, totalHT, taxe, total: totalHT + taxe.montant };
}
