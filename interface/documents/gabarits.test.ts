import { describe, expect, it } from 'vitest';
import { MODULES, module1, module2, module3 } from '../data/modules/index';
import { recalculer } from '../data/modele/valeurs';
import type { DefinitionModule, Valeurs } from '../data/modele/types';
import { STRUCTURE_DEFAUT } from '../data/profil/structure';
import { reglagesParDefaut } from './alignements';
import { colonnesListe, descriptionFiche, descriptionListe, descriptionVierge, titreListe, type ContexteDocument } from './gabarits';
import type { Orientation } from './modele';

const ctx = (def: DefinitionModule, orientation: Orientation, devise = 'FCFA'): ContexteDocument => ({
  def,
  structure: STRUCTURE_DEFAUT,
  devise,
  orientation,
  maintenant: new Date(2026, 11, 1),
});

const exemples = (def: DefinitionModule): Valeurs[] => def.exemples.map((v, i) => ({ ...recalculer(def, v), id: `id-${def.id}-${i}` }));

// Columns, totals, blank-form fields and sheet rows of the five modules, as the caterer's documents list them.
const TABLE: Record<
  string,
  {
    liste: string[];
    ajout: string[];
    sommes: string[];
    sommesPaysage: string[];
    vierge: string[];
    viergeAjout: string[];
    lignesFiche: [number, number];
  }
> = {
  module1: {
    liste: ['numero_evenement', 'type_evenement', 'client_nom', 'date_evenement', 'montant_total', 'statut'],
    ajout: ['telephone_client', 'heure_service', 'lieu_reception'],
    sommes: ['montant_total'],
    sommesPaysage: ['montant_total'],
    vierge: ['numero_evenement', 'type_evenement', 'client_nom', 'telephone_client', 'date_evenement'],
    viergeAjout: ['heure_service', 'lieu_reception', 'formule_buffet'],
    lignesFiche: [15, 8],
  },
  module2: {
    liste: ['reference_menu', 'numero_evenement', 'designation', 'quantite', 'montant_total', 'statut'],
    ajout: ['categorie_cuisine', 'date_preparation', 'chef_responsable'],
    sommes: ['montant_total'],
    sommesPaysage: ['montant_total'],
    vierge: ['reference_menu', 'numero_evenement', 'designation', 'categorie_cuisine', 'date_preparation'],
    viergeAjout: ['chef_responsable', 'quantite', 'prix_unitaire'],
    lignesFiche: [12, 6],
  },
  module3: {
    liste: ['reference_article', 'designation', 'categorie_stock', 'quantite_stock', 'valeur_stock', 'statut'],
    ajout: ['unite', 'seuil_alerte', 'prix_unitaire'],
    sommes: ['valeur_stock'],
    sommesPaysage: ['valeur_stock', 'prix_unitaire'],
    vierge: ['reference_article', 'designation', 'categorie_stock', 'unite', 'quantite_stock'],
    viergeAjout: ['seuil_alerte', 'prix_unitaire', 'emplacement'],
    lignesFiche: [12, 6],
  },
  module4: {
    liste: ['numero_mission', 'numero_evenement', 'type_mission', 'date_mission', 'montant_total', 'statut'],
    ajout: ['heure_depart', 'adresse_livraison', 'responsable_equipe'],
    sommes: ['montant_total'],
    sommesPaysage: ['montant_total'],
    vierge: ['numero_mission', 'numero_evenement', 'type_mission', 'date_mission', 'heure_depart'],
    viergeAjout: ['adresse_livraison', 'responsable_equipe', 'quantite'],
    lignesFiche: [13, 7],
  },
  module5: {
    liste: ['reference_mvt', 'date_mvt', 'type_mouvement', 'tiers_nom', 'montant_mvt', 'statut'],
    ajout: ['numero_evenement', 'libelle_operation', 'mode_paiement'],
    sommes: ['montant_mvt'],
    sommesPaysage: ['montant_mvt'],
    vierge: ['reference_mvt', 'date_mvt', 'type_mouvement', 'numero_evenement', 'libelle_operation'],
    viergeAjout: ['tiers_nom', 'mode_paiement', 'montant_mvt'],
    lignesFiche: [10, 5],
  },
};

const libelle = (def: DefinitionModule, cle: string) => def.champs.find((c) => c.cle === cle)!.libelle;

describe.each(MODULES.map((m) => [m.id, m] as const))('documents of %s', (id, def) => {
  const t = TABLE[id];

  it.each(['portrait', 'landscape'] as const)('list statement in %s: columns, headings and totals', (o) => {
    const cles = o === 'portrait' ? t.liste : [...t.liste, ...t.ajout];
    expect(colonnesListe(def, o).map((c) => c.cle)).toEqual(cles);
    const fiches = exemples(def);
    const d = descriptionListe(ctx(def, o), fiches, titreListe(def, 'apercu'));
    expect(d.titre).toBe(`État — ${def.nom}`);
    expect(d.entetes).toEqual(cles.map((c) => libelle(def, c)));
    expect(d.lignes).toHaveLength(fiches.length);
    const sommees = (o === 'portrait' ? t.sommes : t.sommesPaysage).map((c) => cles.indexOf(c));
    expect(d.ligneTotaux![0]).toBe(`TOTAL (${fiches.length})`);
    d.ligneTotaux!.slice(1).forEach((cellule, i) => expect(cellule.endsWith(' FCFA')).toBe(sommees.includes(i + 1)));
    expect(d.reference).toBeUndefined();
    expect(d.signable).toBe(true);
  });

  it.each(['portrait', 'landscape'] as const)('record sheet and blank form in %s', (o) => {
    const fiche = descriptionFiche(ctx(def, o), exemples(def)[0]);
    expect(fiche.titre).toBe(def.objetCentral);
    expect(fiche.lignes).toHaveLength(t.lignesFiche[o === 'portrait' ? 0 : 1]);
    expect(fiche.entetes).toHaveLength(o === 'portrait' ? 2 : 4);
    expect(fiche.reference).toBe(String(def.exemples[0][def.colonnes[0]]));

    const vierge = descriptionVierge(ctx(def, o));
    const champs = o === 'portrait' ? t.vierge : [...t.vierge, ...t.viergeAjout];
    expect(vierge.entetes).toEqual(['Repère', ...champs.map((c) => libelle(def, c)), 'Reporté', 'Réf. app']);
    expect(vierge.lignes).toHaveLength(o === 'portrait' ? 12 : 10);
    expect(vierge.lignes[2]).toEqual(['3', ...champs.map(() => ''), '[ ]', '']);
    expect(vierge.signable).toBe(false);
    expect(vierge.titre).toBe(`Fiche de saisie vierge — ${def.nom}`);
  });
});

describe('document content', () => {
  it('landscape sheet pairs the first half with the second; portrait shows "—" and 0 for empty values', () => {
    const f = {
      id: 'abcdef123456',
      numero_evenement: 'EVE-1',
      quantite: 10,
      formule_buffet: 'Buffet Prestige Complet',
      observations: '  ',
    };
    const paysage = descriptionFiche(ctx(module1, 'landscape'), f);
    expect(paysage.lignes[0]).toEqual(['N° dossier / devis', 'EVE-1', 'Nombre de convives', '10']);
    expect(paysage.lignes[7]).toEqual(['Formule buffet / repas', 'Buffet Prestige Complet', '', '']);
    expect(paysage.largeursColonnes).toEqual(['19%', '31%', '19%', '31%']);
    const portrait = descriptionFiche(ctx(module1, 'portrait'), f);
    expect(portrait.lignes.find((l) => l[0] === 'Préférences, allergies et consignes VIP')![1]).toBe('—');
    expect(portrait.lignes.find((l) => l[0] === 'Acompte / total versé (FCFA)')![1]).toBe('0 FCFA');
    expect(portrait.dateDocument).toBe('01/12/2026');
    // Without a value in the first list column the reference is the start of the id.
    expect(descriptionFiche(ctx(module1, 'portrait'), { id: 'abcdef123456' }).reference).toBe('abcdef12');
  });

  it('one record: its reference and no totals row; headings keep "(FCFA)" while cells carry the CDF label', () => {
    const [f] = exemples(module1);
    const d = descriptionListe(ctx(module1, 'landscape', 'CDF'), [f], titreListe(module1, 'selection'));
    expect(d.titre).toBe('Événements, devis et acomptes — Sélection');
    expect(d.reference).toBe('EVE-2026-011');
    expect(d.ligneTotaux).toBeUndefined();
    const fiche = descriptionFiche(ctx(module1, 'portrait', 'CDF'), f);
    const prix = fiche.lignes.find((l) => l[0].startsWith('Tarif par convive'))!;
    expect(prix).toEqual(['Tarif par convive (FCFA)', '15 000 CDF']);
  });

  it('totals sum numbers only, landscape stock also sums unit prices', () => {
    const fiches = [
      { id: 'a', prix_unitaire: 1500, valeur_stock: 3000 },
      { id: 'b', prix_unitaire: 'n/a', valeur_stock: 2000.4 },
    ];
    const d = descriptionListe(ctx(module3, 'landscape'), fiches, 'x');
    const cles = colonnesListe(module3, 'landscape').map((c) => c.cle);
    expect(d.ligneTotaux![cles.indexOf('valeur_stock')]).toBe('5 000 FCFA');
    expect(d.ligneTotaux![cles.indexOf('prix_unitaire')]).toBe('1 500 FCFA');
    expect(d.ligneTotaux![cles.indexOf('designation')]).toBe('');
  });

  it('a statement carries the alignments chosen on screen, cell over column', () => {
    const reglages = {
      ...reglagesParDefaut(),
      densiteGlobale: 'confort' as const,
      colonnes: { designation: { h: 'right' as const } },
      cellules: { 'b::designation': { h: 'left' as const, v: 'bottom' as const } },
    };
    const d = descriptionListe({ ...ctx(module2, 'portrait'), reglages }, [{ id: 'a' }, { id: 'b' }], 'x');
    const c = colonnesListe(module2, 'portrait').findIndex((x) => x.cle === 'designation');
    expect(d.alignements![c]).toBe('right');
    expect(d.alignementsCellules![0][c]).toEqual({ h: 'right', v: 'middle', pad: 'confort' });
    expect(d.alignementsCellules![1][c]).toEqual({ h: 'left', v: 'bottom', pad: 'confort' });
    expect(d.densiteTableau).toBe('confort');
    // Reference and event number centred, the chosen column right, quantity and amount right, status centred.
    expect(d.alignements).toEqual(['center', 'center', 'right', 'right', 'right', 'center']);
  });
});
