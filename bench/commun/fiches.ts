// The records the benchmarks fill a device with, built from each module's own samples so that every field the
// screens read is there. Pure: the pages write them into IndexedDB, node builds them for the host-driven benches.
import { module1, module2, module3, module4, module5 } from '../../interface/data/modules/index.ts';
import { recalculer } from '../../interface/data/modele/valeurs.ts';
import type { DefinitionModule } from '../../interface/data/modele/types.ts';

export type FicheBanc = Record<string, unknown> & { id: string };

export const CLIENTS = [
  'Famille Aubry',
  'Société Orbis',
  'M. & Mme Castel',
  'Ambassade du Nord',
  'Église Saint-Pierre',
  'Comité Événements',
];

/** A day of 2026 or 2027, eight records in a row on the same month. */
export const date = (i: number) =>
  `${String((i % 28) + 1).padStart(2, '0')}/${String(((i >> 3) % 12) + 1).padStart(2, '0')}/${2026 + (i % 2)}`;

/**
 * The i-th record of a module: one of its samples (in turn) with `valeurs` laid over it and its computed fields
 * worked out, id `<module>-<i>`, changed i seconds before `maintenant`.
 */
export function ficheBanc(def: DefinitionModule, i: number, valeurs: Record<string, unknown>, maintenant: number): FicheBanc {
  const horodatage = new Date(maintenant - i * 1000).toISOString();
  return {
    ...recalculer(def, { ...def.exemples[i % def.exemples.length], ...valeurs }),
    id: `${def.id}-${i}`,
    op_uuid: `op-${def.id}-${i}`,
    version_enregistrement: 1,
    cree_le: horodatage,
    modifie_le: horodatage,
    est_exemple: false,
    est_formation: false,
  };
}

/** `nombre` records of a module, the i-th given `valeurs(i)`. */
export const fichesModule = (def: DefinitionModule, nombre: number, valeurs: (i: number) => Record<string, unknown>, maintenant: number) =>
  Array.from({ length: nombre }, (_, i) => ficheBanc(def, i, valeurs(i), maintenant));

/**
 * Records per event in a caterer's books: the event itself, three kitchen runs (starters, main course, desserts),
 * two missions (delivery and room service), three cash lines (deposit, balance, market purchases), and one stock
 * line (the articles and supplies its menus draw on).
 */
export const PAR_EVENEMENT: readonly (readonly [DefinitionModule, number])[] = [
  [module1, 1],
  [module2, 3],
  [module3, 1],
  [module4, 2],
  [module5, 3],
];

const JOUR_MS = 86_400_000;
const DEBUT = Date.UTC(2025, 0, 1);
const ANNEES = 3;
/** Until then, events took place (the dashboard benches look at the business on that day). */
const AUJOURDHUI = Date.UTC(2026, 11, 13);

const jourJJMMAAAA = (ms: number) => {
  const d = new Date(ms);
  return `${String(d.getUTCDate()).padStart(2, '0')}/${String(d.getUTCMonth() + 1).padStart(2, '0')}/${d.getUTCFullYear()}`;
};

/**
 * A business of `n` records over the five modules, every line linked to its event: three years of events
 * (2025–2027, evenly spread, so every month has some), each with its kitchen runs and missions on its day and its
 * cash lines around it, in the proportions of PAR_EVENEMENT. Events before 13 December 2026 took place and are
 * settled (one in twenty cancelled); later ones are quotes, confirmed or in preparation with a deposit paid.
 * By table name; the i-th record of a module has id `<module>-<i>`.
 */
export function entreprise(n: number, maintenant = Date.now()): Record<string, FicheBanc[]> {
  const parEvenement = PAR_EVENEMENT.reduce((s, [, k]) => s + k, 0);
  const nbEvenements = Math.max(1, Math.floor(n / parEvenement));
  const pas = (ANNEES * 365 * JOUR_MS) / nbEvenements;
  const evenement = (i: number) => {
    const jour = DEBUT + Math.floor((i * pas) / JOUR_MS) * JOUR_MS;
    const passe = jour < AUJOURDHUI;
    const annule = i % 20 === 7;
    const quantite = 20 + ((i * 37) % 300);
    const prix = [15000, 12000, 9500][i % 3];
    const statut = annule ? 'Annulée' : passe ? 'Réalisé & Soldé' : ['Confirmé', 'Devis envoyé', 'En préparation'][i % 3];
    return {
      jour,
      quantite,
      prix,
      statut,
      passe,
      client: `${CLIENTS[i % CLIENTS.length]} ${i}`,
      numero: `EVE-${new Date(jour).getUTCFullYear()}-${String(i).padStart(5, '0')}`,
      verse: passe && !annule ? quantite * prix : Math.round(quantite * prix * 0.4),
    };
  };
  const evenements = Array.from({ length: nbEvenements }, (_, i) => evenement(i));
  const lignes = (
    def: DefinitionModule,
    parEv: number,
    valeurs: (e: ReturnType<typeof evenement>, k: number, i: number) => Record<string, unknown>,
  ) => fichesModule(def, nbEvenements * parEv, (i) => valeurs(evenements[Math.floor(i / parEv)], i % parEv, i), maintenant);

  const tables: Record<string, FicheBanc[]> = {
    [module1.table]: lignes(module1, 1, (e, _k, i) => ({
      numero_evenement: e.numero,
      client_nom: e.client,
      date_evenement: jourJJMMAAAA(e.jour),
      quantite: e.quantite,
      prix_unitaire: e.prix,
      montant_verse: e.verse,
      statut: e.statut,
      telephone_client: `+242 06 ${String(100000 + i).slice(-6)}`,
    })),
    [module2.table]: lignes(module2, 3, (e, k, i) => ({
      reference_menu: `CUI-${String(i).padStart(6, '0')}`,
      numero_evenement: e.numero,
      date_preparation: jourJJMMAAAA(e.jour),
      quantite: e.quantite,
      statut: e.statut === 'Annulée' ? 'Annulée' : e.passe ? 'Validé qualité' : ['Planifié', 'En préparation', 'Prêt pour départ'][k],
    })),
    [module4.table]: lignes(module4, 2, (e, k, i) => ({
      numero_mission: `MIS-${String(i).padStart(6, '0')}`,
      numero_evenement: e.numero,
      date_mission: jourJJMMAAAA(e.jour),
      quantite: 2 + ((i * 7) % 10),
      statut: e.statut === 'Annulée' ? 'Annulée' : e.passe ? 'Terminée & Matériel repris' : 'Planifiée',
    })),
    [module5.table]: lignes(module5, 3, (e, k, i) => {
      const entree = k < 2;
      const acompte = Math.round(e.quantite * e.prix * 0.4);
      return {
        reference_mvt: `CAI-${String(i).padStart(6, '0')}`,
        numero_evenement: e.numero,
        date_mvt: jourJJMMAAAA(e.jour - [30, 0, 2][k] * JOUR_MS),
        type_mouvement: module5.champs.find((c) => c.cle === 'type_mouvement')!.options![entree ? 0 : 1],
        libelle_operation: [`Acompte ${e.numero}`, `Solde ${e.numero}`, `Achats marché ${e.numero}`][k],
        tiers_nom: entree ? e.client : 'Marché Total',
        montant_mvt: [acompte, e.quantite * e.prix - acompte, Math.round(e.quantite * 1800)][k],
        statut: e.statut === 'Annulée' ? 'Annulée' : k === 1 && !e.passe ? 'En attente' : 'Validé',
      };
    }),
  };
  const restants = Math.max(0, n - Object.values(tables).reduce((s, t) => s + t.length, 0));
  tables[module3.table] = fichesModule(
    module3,
    restants,
    (i) => ({ reference_article: `ART-${String(i).padStart(6, '0')}`, quantite_stock: i % 40, seuil_alerte: 10 }),
    maintenant,
  );
  return tables;
}
