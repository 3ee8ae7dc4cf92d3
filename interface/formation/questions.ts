// The five quiz questions of a module, built from its definition. Options are always shown in this order.
import type { DefinitionModule } from '../data/modele/types';

export interface QuestionFormation {
  id: 'q1' | 'q2' | 'q3' | 'q4' | 'q5';
  enonce: string;
  options: readonly [string, string, string];
  /** Index of the correct option. */
  correcte: 0 | 1 | 2;
}

/** What the form of the module asks first: its first required field, else its first field. */
export function libellePremierChamp(def: DefinitionModule): string {
  const champ = def.champs.find((c) => c.obligatoire === true) ?? def.champs[0];
  return champ?.libelle ?? 'Référence';
}

export function nomPremierDocument(def: DefinitionModule): string | undefined {
  return def.documents[0]?.nom;
}

export function questionsFormation(def: DefinitionModule): QuestionFormation[] {
  return [
    {
      id: 'q1',
      enonce: `Quel objet métier principal gère le module « ${def.nom} » ?`,
      options: [def.objetCentral, 'Un compte cloud distant', "Un réglage d'imprimante système"],
      correcte: 0,
    },
    {
      id: 'q2',
      enonce: `Lequel de ces champs appartient au formulaire du module « ${def.nom} » ?`,
      options: ['Clé API distante', libellePremierChamp(def), 'Mot de passe serveur'],
      correcte: 1,
    },
    {
      id: 'q3',
      enonce: "Quel document officiel ce module permet-il d'éditer ?",
      options: ['Aucun document', nomPremierDocument(def) ?? `Document ${def.nom} A4`, 'Une page web externe'],
      correcte: 1,
    },
    {
      id: 'q4',
      enonce: 'Où sont enregistrées vos données saisies en mode formation ?',
      options: [
        "Dans un espace d'entraînement isolé qui ne modifie jamais les données réelles",
        "Elles remplacent définitivement les données réelles de l'entreprise",
        'Sur un serveur externe sur Internet',
      ],
      correcte: 0,
    },
    {
      id: 'q5',
      enonce: "Comment utiliser l'application sur le terrain en cas de coupure ou de saisie papier ?",
      options: [
        'Attendre une connexion Internet obligatoire',
        "Imprimer une Fiche vierge depuis la liste puis reporter sans doublon dans l'application",
        'Supprimer la base locale avant chaque saisie',
      ],
      correcte: 1,
    },
  ];
}
