import { describe, expect, it } from 'vitest';
import { MODULES } from '../data/modules/index';
import type { DefinitionModule } from '../data/modele/types';
import {
  evaluer,
  MESSAGE_QUIZ_INCOMPLET,
  referenceDiplome,
  resultatsDeLApprenant,
  type Reponses,
  type ResultatFormation,
} from './notation';
import { questionsFormation } from './questions';

const def = MODULES[0];
const questions = questionsFormation(def);
const J1 = new Date(2026, 2, 4, 10, 0, 0, 14);
const J2 = new Date(2026, 5, 9, 10, 0, 0, 777);

/** Answers with the first `bonnes` questions right and the others wrong. */
function reponses(bonnes: number): Reponses {
  return Object.fromEntries(questions.map((q, i) => [q.id, i < bonnes ? q.correcte : (q.correcte + 1) % 3]));
}

function tenter(bonnes: number, precedent?: ResultatFormation, quand = J1) {
  const e = evaluer(def, questions, reponses(bonnes), 'Awa Koné', precedent, quand);
  if (!e.ok) throw new Error(e.message);
  return e;
}

describe('marking a quiz', () => {
  it.each([
    [0, 0, 'en_cours'],
    [3, 12, 'en_cours'],
    [4, 16, 'reussi'],
    [5, 20, 'reussi'],
  ] as const)('%i right answers give %i/20 (%s)', (bonnes, note, etat) => {
    const e = tenter(bonnes);
    expect(e.ligne).toMatchObject({ id: 'Awa Koné::module1', apprenant_id: 'Awa Koné', module_id: 'module1', note, etat });
    expect(e.ligne.reference).toBe('CERT-FSV-MODULE1-0014');
    if (note >= 14) {
      expect(e.ligne).toMatchObject({ date_reussite: '04/03/2026', date_delivrance: '04/03/2026' });
      expect(e.message).toMatch(
        new RegExp(
          `^Évaluation réussie pour « ${def.nom} » : ${note}/20 \\(${bonnes}/5 bonnes réponses\\)\\. Certificat officiel débloqué !`,
        ),
      );
    } else {
      expect(e.ligne).not.toHaveProperty('date_reussite');
      expect(e.ligne).not.toHaveProperty('date_delivrance');
      expect(e.message).toContain(`Note obtenue : ${note}/20 (${bonnes}/5). Le seuil requis est de 14/20 — relisez le guide et réessayez.`);
    }
  });

  // The first `bonnes` answers are right: the others are named, in quiz order.
  it.each([
    [5, ''],
    [4, ' Réponse à revoir : question 5.'],
    [3, ' Réponses à revoir : questions 4 et 5.'],
    [0, ' Réponses à revoir : questions 1, 2, 3, 4 et 5.'],
  ])('with %i right answers the result ends with %j', (bonnes, fin) => {
    const e = tenter(bonnes);
    expect(e.message.endsWith(`${fin === '' ? '!' : fin}`)).toBe(true);
  });

  it('keeps the best mark, the first pass date and the first reference after a lower attempt', () => {
    const premiere = tenter(4).ligne;
    const seconde = tenter(2, premiere, J2);
    expect(seconde.ligne).toEqual(premiere);
    expect(seconde.note).toBe(8);
    expect(seconde.message).toContain('Note obtenue : 8/20 (2/5).');
  });

  it('gives a later pass the reference of the failed first attempt, and the date of that pass', () => {
    const echec = tenter(2).ligne;
    const reussite = tenter(5, echec, J2).ligne;
    expect(reussite).toMatchObject({
      note: 20,
      etat: 'reussi',
      reference: echec.reference,
      date_reussite: '09/06/2026',
      date_delivrance: '09/06/2026',
    });
  });

  it('refuses a quiz with an unanswered question', () => {
    const r: Record<string, number | undefined> = { ...reponses(5) };
    delete r.q3;
    expect(evaluer(def, questions, r, 'Awa Koné', undefined, J1)).toEqual({ ok: false, message: MESSAGE_QUIZ_INCOMPLET });
  });
});

describe('stored results', () => {
  const bonne = {
    apprenant_id: 'Awa',
    module_id: 'module2',
    note: 16,
    etat: 'reussi',
    date_reussite: '01/02/2026',
    date_delivrance: '01/02/2026',
    reference: 'R2',
  };
  it('keeps only readable rows of the learner, keyed by module', () => {
    const lignes: unknown[] = [
      bonne,
      { ...bonne, module_id: 7 },
      { ...bonne, module_id: 'module3', note: '16' },
      { ...bonne, module_id: 'module4', note: Number.NaN },
      { ...bonne, module_id: 'module5', apprenant_id: 'Binta' },
      null,
      'texte',
    ];
    const r = resultatsDeLApprenant(lignes, 'Awa');
    expect(Object.keys(r)).toEqual(['module2']);
    expect(r.module2).toMatchObject({ id: 'Awa::module2', note: 16, etat: 'reussi', reference: 'R2' });
  });

  it('treats an unreadable mark as no result: the next attempt starts afresh', () => {
    const lu = resultatsDeLApprenant([{ ...bonne, module_id: 'module1', note: 'vingt' }], 'Awa').module1;
    expect(lu).toBeUndefined();
    expect(tenter(3, lu).ligne).toMatchObject({ note: 12, reference: 'CERT-FSV-MODULE1-0014' });
  });
});

describe('diploma references', () => {
  it('are new each time, even when the clock shows the same last four digits', () => {
    const a = referenceDiplome(1_700_000_012_345);
    expect(a).toBe('DIPL-FSV-2345');
    expect(referenceDiplome(1_700_000_022_345, a)).toBe('DIPL-FSV-2346');
    expect(referenceDiplome(1_700_000_022_999, a)).toBe('DIPL-FSV-2999');
  });
});

describe('quiz questions', () => {
  it.each(MODULES.map((m) => [m.id, m] as const))('%s: five questions built from its definition, options in order', (_, m) => {
    const q = questionsFormation(m);
    expect(q.map((x) => x.id)).toEqual(['q1', 'q2', 'q3', 'q4', 'q5']);
    const justes = q.map((x) => x.options[x.correcte]);
    expect(justes[0]).toBe(m.objetCentral);
    expect(justes[1]).toBe(m.champs.find((c) => c.obligatoire)!.libelle);
    expect(justes[2]).toBe(m.documents[0].nom);
    expect(q[0].enonce).toBe(`Quel objet métier principal gère le module « ${m.nom} » ?`);
    expect(q[1].options).toEqual(['Clé API distante', justes[1], 'Mot de passe serveur']);
    expect(q.map((x) => x.correcte)).toEqual([0, 1, 1, 0, 1]);
  });

  it('falls back when a module has no required field, no field or no document', () => {
    const nu: DefinitionModule = { ...def, nom: 'Essai', champs: [{ cle: 'a', libelle: 'Libellé A', type: 'texte' }], documents: [] };
    expect(questionsFormation(nu)[1].options[1]).toBe('Libellé A');
    expect(questionsFormation(nu)[2].options[1]).toBe('Document Essai A4');
    expect(questionsFormation({ ...nu, champs: [] })[1].options[1]).toBe('Référence');
  });
});
