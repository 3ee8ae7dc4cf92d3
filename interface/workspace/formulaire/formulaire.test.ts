import { describe, expect, it } from 'vitest';
import { aujourdhui } from '../../data/formats/dates';
import { module1, module3, module4, module5, moduleParId, MODULES } from '../../data/modules/index';
import type { DefinitionChamp, DefinitionModule } from '../../data/modele/types';
import { cleBrouillon, ecrireBrouillon, lireBrouillon, valeursCreation, type StockageBrouillon } from './brouillon';
import { lignesFormulaire, pourcentages } from './disposition';
import { estChampEtroit, largeurEstimee, lignesEtroites } from './etroit';
import { indiceChamp, libelleCompact, placeholderChamp } from './libelles';

const champ = (def: DefinitionModule, cle: string): DefinitionChamp => def.champs.find((c) => c.cle === cle)!;

// Every label that the form shortens; every other field keeps its full label. A pair "A / B", a unit and the
// "per …" of an amount ("/ portion", "par agent") are never cut.
const COMPACTS: Record<string, Record<string, string>> = {
  module1: {
    date_evenement: 'Date',
    quantite: 'Nb convives',
    montant_total: 'Total devis (FCFA)',
    observations: 'Préférences',
  },
  module2: {
    reference_menu: 'Réf. fiche cuisine',
    designation: 'Plat',
    quantite: 'Nb portions',
    observations: 'Fiche technique',
  },
  module3: {
    designation: 'Désignation',
    observations: 'Fournisseur',
  },
  module4: {
    materiel_embarque: 'Matériel embarqué',
    observations: 'Consignes de dressage',
  },
  module5: {
    reference_mvt: 'Réf. pièce',
    tiers_nom: 'Client',
    mode_paiement: 'Règlement',
    observations: 'Justificatif ou Réf. transfert',
  },
};

describe('compact labels', () => {
  it.each(MODULES.map((m) => [m.id, m] as const))('%s: every field', (id, def) => {
    const attendus = Object.fromEntries(def.champs.map((c) => [c.cle, COMPACTS[id][c.cle] ?? c.libelle]));
    const obtenus = Object.fromEntries(def.champs.map((c) => [c.cle, libelleCompact(c, 'FCFA')]));
    expect(obtenus).toEqual(attendus);
  });

  it('shows the organisation currency on every amount field', () => {
    expect(libelleCompact(champ(module1, 'montant_total'), 'CDF')).toBe('Total devis (CDF)');
    expect(libelleCompact(champ(module3, 'valeur_stock'), 'CDF')).toBe('Valeur totale du stock (CDF)');
    expect(libelleCompact(champ(module5, 'montant_mvt'), 'CDF')).toBe('Montant (CDF)');
    expect(libelleCompact(champ(module1, 'quantite'), 'CDF')).toBe('Nb convives');
  });

  // Longer than any label of the modules today: what a renamed field would get.
  it.each([
    ['Heure de départ du camion / mise en place sur site', 'Heure de départ du camion'],
    ['Conservation au froid / Température de la chambre', 'Conservation au froid'],
    ['Adresse de livraison et contact sur place du client', 'Adresse de livraison'],
    ["Responsable de l'équipe de salle et des livreurs", "Responsable de l'équipe"],
    ['Coût de revient des matières premières par portion', 'Coût de revient des matières premières par portion'],
    ['Cachet journalier moyen de chaque serveur / agent', 'Cachet journalier moyen de chaque serveur / agent'],
    ['Commentaire & observations diverses du chef cuisinier', 'Commentaire & observations'],
  ])('%j becomes %j: no dangling separator or linking word, no lost "per …"', (libelle, attendu) => {
    const c: DefinitionChamp = { cle: 'x', libelle, type: 'texte' };
    expect(libelleCompact(c, 'FCFA')).toBe(attendu);
    expect(placeholderChamp(c)).toBe(`Saisir ${attendu.toLowerCase()}`);
  });
});

describe('placeholders and hints', () => {
  it.each([
    [module1, 'prix_unitaire', 'Ex. 25 000', 'Chiffres uniquement (espaces auto)'],
    [module1, 'quantite', 'Ex. 1', 'Renseigner : nb convives'],
    [module1, 'telephone_client', '+242 06 000 00 00', 'Renseigner : téléphone whatsapp'],
    [module1, 'observations', 'Précisions ou notes (facultatif)', 'Notes facultatives'],
    [module1, 'montant_total', 'Saisir total devis', 'Calcul automatique en temps réel'],
    [module1, 'type_evenement', "Saisir type d'événement", 'Choisir une option'],
    [module1, 'statut', 'Saisir statut', 'Choisir une option'],
    [module1, 'date_evenement', 'Saisir date', 'Renseigner : date'],
    [module3, 'designation', 'Saisir désignation', 'Ingrédient ou matériel'],
    [module4, 'materiel_embarque', 'Saisir matériel embarqué', 'Chafings, nappes, caisses'],
    [module4, 'numero_evenement', 'Saisir événement concerné', 'Renseigner : événement concerné'],
  ])('%s.%s', (def, cle, placeholder, indice) => {
    expect(placeholderChamp(champ(def, cle))).toBe(placeholder);
    expect(indiceChamp(champ(def, cle))).toBe(indice);
  });
});

// Rows as "key profile percentage", rows separated by " / ".
const LIGNES: Record<string, string> = {
  module1:
    'numero_evenement modere 20, type_evenement modere 20, client_nom etendu 40, telephone_client modere 20 / date_evenement modere 25, heure_service genereux 38, lieu_reception genereux 37 / formule_buffet genereux 38, quantite compact 12, prix_unitaire modere 25, montant_total modere 25 / montant_verse modere 34, reste_a_payer modere 33, statut modere 33 / observations pleine_largeur 100',
  module2:
    'reference_menu modere 25, numero_evenement modere 25, designation etendu 50 / categorie_cuisine genereux 30, date_preparation modere 20, chef_responsable etendu 40, quantite compact 10 / prix_unitaire modere 22, montant_total modere 22, conservation_chaine_froid genereux 34, statut modere 22 / observations pleine_largeur 100',
  module3:
    'reference_article modere 22, designation etendu 45, categorie_stock genereux 33 / unite modere 33, quantite_stock compact 17, seuil_alerte compact 17, prix_unitaire modere 33 / valeur_stock modere 22, emplacement genereux 34, date_inventaire modere 22, statut modere 22 / observations pleine_largeur 100',
  module4:
    'numero_mission modere 22, numero_evenement modere 22, type_mission genereux 34, date_mission modere 22 / heure_depart modere 20, adresse_livraison genereux 30, responsable_equipe etendu 40, quantite compact 10 / prix_unitaire modere 22, montant_total modere 22, materiel_embarque genereux 34, statut modere 22 / observations pleine_largeur 100',
  module5:
    'reference_mvt modere 22, date_mvt modere 22, type_mouvement genereux 34, numero_evenement modere 22 / libelle_operation etendu 50, tiers_nom modere 25, mode_paiement modere 25 / montant_mvt modere 50, statut modere 50 / observations pleine_largeur 100',
};

describe('adaptive rows', () => {
  it.each(MODULES.map((m) => [m.id, m] as const))('%s', (id, def) => {
    const texte = lignesFormulaire(def.champs)
      .map((l) => l.map((c) => `${c.cle} ${c.profil} ${c.pourcentage}`).join(', '))
      .join(' / ');
    expect(texte).toBe(LIGNES[id]);
  });

  it.each([
    [[40], [100]],
    [
      [20, 30, 50],
      [20, 30, 50],
    ],
    [
      [20, 20, 20],
      [34, 33, 33],
    ],
    [
      [30, 10, 10, 10],
      [50, 17, 17, 16],
    ],
  ])('percentages of %j are %j', (poids, attendu) => {
    const r = pourcentages(poids);
    expect(r).toEqual(attendu);
    expect(r.reduce((s, p) => s + p, 0)).toBe(100);
  });
});

describe('narrow windows', () => {
  const paires = (def: DefinitionModule) => {
    const champs = def.champs.map((c) => {
      const libelle = libelleCompact(c, 'FCFA') + (c.obligatoire ? ' *' : '');
      return { cle: c.cle, etroit: estChampEtroit(c, libelle) };
    });
    return lignesEtroites(champs).filter((l) => l.length === 2);
  };
  it.each([
    ['module1', [['date_evenement', 'heure_service']]],
    ['module2', []],
    ['module3', [['emplacement', 'date_inventaire']]],
    ['module4', []],
    [
      'module5',
      [
        ['tiers_nom', 'mode_paiement'],
        ['montant_mvt', 'statut'],
      ],
    ],
  ])('%s pairs %j', (id, attendu) => {
    expect(paires(moduleParId(id)!)).toEqual(attendu);
  });

  it('estimates widths by character class', () => {
    expect(largeurEstimee('MW')).toBeCloseTo(1.84);
    expect(largeurEstimee('Ém')).toBeCloseTo(1.46);
    expect(largeurEstimee("i'/a")).toBeCloseTo(0.32 + 0.32 + 0.42 + 0.56);
  });
});

function memoire(): StockageBrouillon & { donnees: Map<string, string> } {
  const donnees = new Map<string, string>();
  return {
    donnees,
    getItem: (k) => donnees.get(k) ?? null,
    setItem: (k, v) => void donnees.set(k, v),
    removeItem: (k) => void donnees.delete(k),
  };
}

describe('drafts', () => {
  it('keys drafts by module and mode', () => {
    expect(cleBrouillon('module1', false)).toBe('korval-draft-module1-op');
    expect(cleBrouillon('module4', true)).toBe('korval-draft-module4-form');
  });

  it('keeps typed values and refreshes what the draft left empty', () => {
    const s = memoire();
    const cle = cleBrouillon('module1', false);
    ecrireBrouillon(s, cle, module1, { numero_evenement: '', client_nom: 'Famille Okoko', quantite: 200, montant_total: 99 });
    expect(JSON.parse(s.donnees.get(cle)!)).toEqual({ numero_evenement: '', client_nom: 'Famille Okoko', quantite: 200 });
    const v = valeursCreation(module1, lireBrouillon(s, cle), new Date(2026, 10, 20));
    expect(v.client_nom).toBe('Famille Okoko');
    expect(v.quantite).toBe(200);
    expect(v.numero_evenement).toMatch(/^EVE-\d{4}-\d{4}$/);
    expect(v.date_evenement).toBe(aujourdhui());
    expect(v.statut).toBe('Devis envoyé');
  });

  it.each(['{pas du json', '[1,2]', 'null', '"texte"'])('ignores the unreadable draft %s', (brut) => {
    const s = memoire();
    s.setItem('k', brut);
    expect(lireBrouillon(s, 'k')).toEqual({});
  });

  it('never lets a draft carry an envelope', () => {
    const s = memoire();
    s.setItem('k', JSON.stringify({ id: 'autre', version_enregistrement: 4, client_nom: 'X' }));
    expect(lireBrouillon(s, 'k')).toEqual({ client_nom: 'X' });
  });

  it('survives a storage that refuses everything', () => {
    const hostile: StockageBrouillon = {
      getItem: () => {
        throw new Error('refus');
      },
      setItem: () => {
        throw new Error('plein');
      },
      removeItem: () => {
        throw new Error('refus');
      },
    };
    expect(lireBrouillon(hostile, 'k')).toEqual({});
    expect(() => ecrireBrouillon(hostile, 'k', module1, { a: 1 })).not.toThrow();
  });
});
