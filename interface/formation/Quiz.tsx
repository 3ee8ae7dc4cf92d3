import { useEffect, useRef } from 'react';
import type { QuestionFormation } from './questions';
import type { Reponses } from './notation';

interface Props {
  moduleNom: string;
  moduleId: string;
  questions: readonly QuestionFormation[];
  reponses: Reponses;
  occupe: boolean;
  /** Why the last submission was refused, shown beside the buttons where the learner is looking. */
  erreur: string;
  repondre(questionId: string, option: number): void;
  soumettre(): void;
  annuler(): void;
}

export function Quiz(p: Props) {
  const titre = useRef<HTMLHeadingElement>(null);
  useEffect(() => {
    titre.current?.focus();
    titre.current?.scrollIntoView?.({ block: 'start' });
  }, [p.moduleId]);
  return (
    <section className="korval-quiz" data-testid="quiz-formation" aria-labelledby="korval-quiz-titre">
      <h3 id="korval-quiz-titre" ref={titre} tabIndex={-1}>
        Évaluation vérifiée — {p.moduleNom} (notée sur 20)
      </h3>
      <form
        onSubmit={(ev) => {
          ev.preventDefault();
          p.soumettre();
        }}
      >
        {p.questions.map((q, i) => (
          <fieldset key={q.id} className="korval-quiz-question" data-testid={`question-${q.id}`}>
            <legend>
              Question {i + 1}/5 — {q.enonce}
            </legend>
            {q.options.map((o, n) => (
              <label key={n} className="korval-quiz-option">
                <input
                  type="radio"
                  name={`${p.moduleId}-${q.id}`}
                  value={n}
                  checked={p.reponses[q.id] === n}
                  onChange={() => p.repondre(q.id, n)}
                />
                <span>{o}</span>
              </label>
            ))}
          </fieldset>
        ))}
        {p.erreur && (
          <p className="korval-quiz-erreur" role="alert" data-testid="erreur-quiz-formation">
            {p.erreur}
          </p>
        )}
        <div className="korval-quiz-actions">
          <button type="button" className="korval-bouton" onClick={p.annuler}>
            Annuler
          </button>
          <button type="submit" className="korval-bouton-principal" data-testid="soumettre-quiz-formation" disabled={p.occupe}>
            Corriger et noter (/20)
          </button>
        </div>
      </form>
    </section>
  );
}
