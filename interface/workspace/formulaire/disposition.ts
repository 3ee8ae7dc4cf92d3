// Adaptive rows of the record form on wide windows. Each field gets a width profile from its type, key and label;
// rows are filled by weight, a lone small field is then joined to its neighbours, and each row's weights become
// whole percentages that add up to 100.
import type { DefinitionChamp } from '../../data/modele/types';

export type Profil = 'pleine_largeur' | 'etendu' | 'genereux' | 'modere' | 'compact';

export const POIDS: Readonly<Record<Profil, number>> = {
  pleine_largeur: 100,
  etendu: 40,
  genereux: 30,
  modere: 20,
  compact: 10,
};

const PLEINE = /observations?|commentaires?|remarques?|notes?_?long|description_?long|protocole|programme_?detail|consignes|bibliographie/;
const COMPACT_CLE =
  /^(age|coefficient|coef|credits?(_ects|_valides)?|seuil|seuil_alerte|seuil_mini|(nb|nombre)_[a-z0-9_]+|quantite|quantite_stock|qte|effectif|effectif_presents|nouveaux_visiteurs|taille_foyer|duree|duree_jours|duree_minutes|heures|heures_prevues|temps_compose|note|note_obtenue|note_visee|taux|pourcent|pourcentage|rang|etage|places|chambres|pax|score|code_postal|cp)$/;
const NUMERIQUE_LARGE = [
  'kilometr',
  'compteur',
  'annee',
  'surface',
  'superficie',
  'montant',
  'prix',
  'cout',
  'valeur',
  'budget',
  'solde',
  'reste',
  'verse',
  'attendu',
  'salaire',
  'loyer',
  'taxe',
];
const IDENTIFIANT = /^(code|ref|reference|numero|num|matricule)(_|$)/;
const PERSONNE = [
  'nom_complet',
  'nom_prenom',
  'client_nom',
  'patient_nom',
  'conducteur_nom',
  'nom_patient',
  'nom_client',
  'nom_fidele',
  'nom_organisme',
  'nom_structure',
  'signataire_nom',
  'chauffeur',
  'beneficiaire',
  'employe',
  'salarie',
  'fidele',
  'responsable',
  'prescripteur',
  'enseignant',
  'designation',
  'intitule',
  'libelle',
  'motif',
  'sujet',
  'theme',
  'objet',
  'formation',
  'matiere',
  'medicament',
  'article',
  'prestation',
  'evenement',
  'email',
  'courriel',
];
const LIEU = [
  'adresse',
  'rue',
  'avenue',
  'boulevard',
  'voie',
  'lieu',
  'emplacement',
  'etablissement',
  'universite',
  'centre',
  'organisme',
  'prestataire',
  'fournisseur',
  'grossiste',
  'bailleur',
  'compagnie',
  'hotel',
  'destination',
  'consulat',
  'departement',
  'ministere',
  'classe_therapeutique',
  'categorie',
  'rubrique',
  'poste',
  'volet',
  'bloc',
  'service',
  'guichet',
  'chapitre',
  'procedure',
  'itineraire',
  'trajet',
  'bien',
  'logement',
  'immeuble',
  'fonction',
  'signataire_fonction',
  'mutuelle',
  'entite',
];
const COURT = [
  'ville',
  'commune',
  'localite',
  'quartier',
  'cellule',
  'pays',
  'zone',
  'telephone',
  'tel',
  'whatsapp',
  'date',
  'statut',
  'etat',
  'mode_',
  'sens',
  'type_',
  'session',
  'serie',
  'niveau',
  'salle',
  'amphi',
  'rayon',
  'creneau',
  'plaque',
  'immatriculation',
  'lot',
  'code',
  'ref',
  'reference',
  'numero',
  'num',
  'matricule',
  'civilite',
  'sexe',
  'genre',
  'pin',
  'identifiant',
  'kilometr',
  'surface',
  'superficie',
];

const contient = (cle: string, mots: readonly string[]) => mots.some((m) => cle.includes(m));
const mot = (libelle: string, re: RegExp) => re.test(libelle.toLowerCase());

export function profilChamp(champ: DefinitionChamp): Profil {
  const cle = champ.cle.toLowerCase();
  const type: string = champ.type;
  if (type === 'textarea' || PLEINE.test(cle)) return 'pleine_largeur';
  if (COMPACT_CLE.test(cle) || mot(champ.libelle, /(^|[^\p{L}])[âa]ge([^\p{L}]|$)/u)) return 'compact';
  if ((type === 'entier' || type === 'decimal') && !contient(cle, NUMERIQUE_LARGE)) return 'compact';
  if (['date', 'montant', 'calcule', 'statut', 'booleen'].includes(type)) return 'modere';
  if (IDENTIFIANT.test(cle) || type === 'reference') return 'modere';
  if (type === 'select') {
    const longue = (champ.options ?? []).some((o) => o.length > 24);
    return longue || contient(cle, LIEU) ? 'genereux' : 'modere';
  }
  if (contient(cle, PERSONNE) || mot(champ.libelle, /nom complet/)) return 'etendu';
  if (contient(cle, LIEU) || mot(champ.libelle, /(^|[^\p{L}])adresse([^\p{L}]|$)/u)) return 'genereux';
  if (contient(cle, COURT) || mot(champ.libelle, /(^|[^\p{L}])(ville|commune|localité|téléphone)([^\p{L}]|$)/u)) return 'modere';
  return champ.court ? 'modere' : 'genereux';
}

export interface CaseLigne {
  cle: string;
  profil: Profil;
  pourcentage: number;
}

interface Place {
  cle: string;
  profil: Profil;
  poids: number;
}

function remplirLignes(champs: readonly DefinitionChamp[]): Place[][] {
  const lignes: Place[][] = [];
  let courante: Place[] = [];
  const fermer = () => {
    if (courante.length > 0) lignes.push(courante);
    courante = [];
  };
  for (const champ of champs) {
    const profil = profilChamp(champ);
    const place = { cle: champ.cle, profil, poids: POIDS[profil] };
    if (profil === 'pleine_largeur') {
      fermer();
      lignes.push([place]);
      continue;
    }
    const somme = courante.reduce((s, p) => s + p.poids, 0);
    if (somme + place.poids > 100 || courante.length >= 4) fermer();
    courante.push(place);
  }
  fermer();
  return lignes;
}

/** A lone small field joins the row before it, or takes that row's last field as a companion. */
function regrouper(lignes: Place[][]): Place[][] {
  const resultat: Place[][] = lignes.length > 0 ? [lignes[0]] : [];
  for (const ligne of lignes.slice(1)) {
    const precedente = resultat[resultat.length - 1];
    const seul = ligne.length === 1 && ligne[0].poids <= 30;
    if (seul && precedente[0].profil !== 'pleine_largeur') {
      const total = precedente.reduce((s, p) => s + p.poids, 0) + ligne[0].poids;
      if (precedente.length < 4 && total <= 115) {
        precedente.push(ligne[0]);
        continue;
      }
      if (precedente.length >= 2) {
        const deplace = precedente.pop()!;
        resultat.push([deplace, ...ligne]);
        continue;
      }
    }
    resultat.push(ligne);
  }
  return resultat;
}

/** Whole percentages adding up to 100 (each at least 10 when shares are computed). */
export function pourcentages(poids: readonly number[]): number[] {
  if (poids.length === 1) return [100];
  const total = poids.reduce((s, p) => s + p, 0);
  if (total === 100) return [...poids];
  const exacts = poids.map((p) => (p * 100) / total);
  const parts = exacts.map((x) => Math.max(10, Math.floor(x)));
  let ecart = 100 - parts.reduce((s, p) => s + p, 0);
  if (ecart > 0) {
    const ordre = poids
      .map((p, i) => ({ i, reste: exacts[i] - Math.floor(exacts[i]), p }))
      .sort((a, b) => b.reste - a.reste || b.p - a.p || a.i - b.i);
    for (let k = 0; ecart > 0; k = (k + 1) % ordre.length, ecart--) parts[ordre[k].i]++;
  } else if (ecart < 0) {
    for (let passe = 0; passe < 4 && ecart < 0; passe++) {
      const ordre = parts.map((v, i) => ({ i, v })).sort((a, b) => b.v - a.v || a.i - b.i);
      for (const { i } of ordre) {
        if (ecart >= 0) break;
        if (parts[i] <= 10) continue;
        parts[i]--;
        ecart++;
      }
    }
  }
  return parts;
}

export function lignesFormulaire(champs: readonly DefinitionChamp[]): CaseLigne[][] {
  return regrouper(remplirLignes(champs)).map((ligne) => {
    const pc = pourcentages(ligne.map((p) => p.poids));
    return ligne.map((p, i) => ({ cle: p.cle, profil: p.profil, pourcentage: pc[i] }));
  });
}
