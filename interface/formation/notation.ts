// Marking a quiz and keeping each learner's best result: a later failure never lowers a mark nor takes a certificate
// away, and the certificate keeps the date and reference of the first pass (the reference of the very first attempt).
import { aujourdhui } from '../data/formats/dates';
import type { DefinitionModule } from '../data/modele/types';
import type { QuestionFormation } from './questions';

export const SEUIL_REUSSITE = 14;
export const POINTS_PAR_QUESTION = 4;
export const NOMBRE_QUESTIONS = 5;

export const MESSAGE_QUIZ_INCOMPLET = "Répondez à l'ensemble des 5 questions avant de valider votre évaluation.";

/** One row of the `formation` table. */
export interface ResultatFormation {
  id: string;
  apprenant_id: string;
  module_id: string;
  etat: 'reussi' | 'en_cours';
  note: number;
  date_reussite?: string;
  date_delivrance?: string;
  reference: string;
}

const texte = (v: unknown): string | undefined => (typeof v === 'string' && v !== '' ? v : undefined);

/**
 * The learner's results keyed by module id. Rows of another learner, without a text module id, or whose mark is not
 * a number are left out: such a row counts as no result at all.
 */
export function resultatsDeLApprenant(lignes: readonly unknown[], apprenant: string): Record<string, ResultatFormation> {
  const parModule: Record<string, ResultatFormation> = {};
  for (const l of lignes) {
    if (!l || typeof l !== 'object') continue;
    const r = l as Record<string, unknown>;
    if (r.apprenant_id !== apprenant || typeof r.module_id !== 'string') continue;
    if (typeof r.note !== 'number' || !Number.isFinite(r.note)) continue;
    const note = Math.max(0, Math.min(20, r.note));
    parModule[r.module_id] = {
      id: `${apprenant}::${r.module_id}`,
      apprenant_id: apprenant,
      module_id: r.module_id,
      etat: note >= SEUIL_REUSSITE ? 'reussi' : 'en_cours',
      note,
      date_reussite: texte(r.date_reussite),
      date_delivrance: texte(r.date_delivrance),
      reference: texte(r.reference) ?? '',
    };
  }
  return parModule;
}

export const estReussi = (r: ResultatFormation | undefined): boolean => r !== undefined && r.note >= SEUIL_REUSSITE;

/** Last four digits of the time in milliseconds. */
const quatreChiffres = (ms: number) =>
  String(Math.abs(Math.trunc(ms)))
    .padStart(4, '0')
    .slice(-4);

export const referenceCertificat = (moduleId: string, ms: number) => `CERT-FSV-${moduleId.toUpperCase()}-${quatreChiffres(ms)}`;

/** A diploma reference; never the same as the one given just before, even within the same ten seconds. */
export function referenceDiplome(ms: number, precedente?: string): string {
  let t = ms;
  let r = `DIPL-FSV-${quatreChiffres(t)}`;
  while (r === precedente) r = `DIPL-FSV-${quatreChiffres(++t)}`;
  return r;
}

/** The answers given so far: the chosen option per question id. */
export type Reponses = Readonly<Record<string, number | undefined>>;

/** Numbers (from 1, in quiz order) of the questions answered wrong. */
export function questionsFausses(questions: readonly QuestionFormation[], reponses: Reponses): number[] {
  return questions.flatMap((q, i) => (reponses[q.id] === q.correcte ? [] : [i + 1]));
}

/** The sentence that sends the learner back to the wrong answers; empty when every answer was right. */
export function texteAReviser(numeros: readonly number[]): string {
  if (numeros.length === 0) return '';
  if (numeros.length === 1) return `Réponse à revoir : question ${numeros[0]}.`;
  return `Réponses à revoir : questions ${numeros.slice(0, -1).join(', ')} et ${numeros[numeros.length - 1]}.`;
}

export type Evaluation =
  { ok: false; message: string } | { ok: true; ligne: ResultatFormation; note: number; bonnes: number; reussie: boolean; message: string };

export function evaluer(
  def: Pick<DefinitionModule, 'id' | 'nom'>,
  questions: readonly QuestionFormation[],
  reponses: Reponses,
  apprenant: string,
  precedent: ResultatFormation | undefined,
  maintenant: Date = new Date(),
): Evaluation {
  if (questions.some((q) => typeof reponses[q.id] !== 'number')) return { ok: false, message: MESSAGE_QUIZ_INCOMPLET };
  const bonnes = questions.filter((q) => reponses[q.id] === q.correcte).length;
  const note = POINTS_PAR_QUESTION * bonnes;
  const retenue = Math.max(precedent?.note ?? 0, note);
  const jour = aujourdhui(maintenant);
  const ligne: ResultatFormation = {
    id: `${apprenant}::${def.id}`,
    apprenant_id: apprenant,
    module_id: def.id,
    etat: retenue >= SEUIL_REUSSITE ? 'reussi' : 'en_cours',
    note: retenue,
    reference: precedent?.reference || referenceCertificat(def.id, maintenant.getTime()),
  };
  const dateReussite = retenue >= SEUIL_REUSSITE ? (precedent?.date_reussite ?? jour) : precedent?.date_reussite;
  const dateDelivrance = retenue >= SEUIL_REUSSITE ? (precedent?.date_delivrance ?? jour) : precedent?.date_delivrance;
  if (dateReussite !== undefined) ligne.date_reussite = dateReussite;
  if (dateDelivrance !== undefined) ligne.date_delivrance = dateDelivrance;
  const reussie = note >= SEUIL_REUSSITE;
  const resultat = reussie
    ? `Évaluation réussie pour « ${def.nom} » : ${note}/20 (${bonnes}/5 bonnes réponses). Certificat officiel débloqué !`
    : `Note obtenue : ${note}/20 (${bonnes}/5). Le seuil requis est de 14/20 — relisez le guide et réessayez.`;
  const aReviser = texteAReviser(questionsFausses(questions, reponses));
  const message = aReviser ? `${resultat} ${aReviser}` : resultat;
  return { ok: true, ligne, note, bonnes, reussie, message };
}

/** Badge and mark of a module card. */
export function etatModule(r: ResultatFormation | undefined): { badge: string; couleur: 'neutre' | 'orange' | 'vert'; note: string } {
  if (!r) return { badge: 'À commencer', couleur: 'neutre', note: 'À évaluer' };
  if (r.note >= SEUIL_REUSSITE) return { badge: 'Réussi', couleur: 'vert', note: `${r.note}/20` };
  return { badge: 'À reprendre', couleur: 'orange', note: `${r.note}/20` };
}
