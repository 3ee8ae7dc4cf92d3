// On the join screen of a shared phone: the changes other accounts left waiting here, each kept until its account
// signs in again, or discarded after an explicit confirmation. Entries of unknown writer can be claimed by the
// person about to sign in, again after a confirmation.
import { useState } from 'react';
import {
  TEXTES_ATTENTE,
  texteAttente,
  texteConfirmationAbandon,
  texteConfirmationReclamation,
  texteReclamee,
  type FileEnAttente,
} from './filesComptes';
import type { StockageClient } from './stockage';

type Question = { cle: string; action: 'abandonner' | 'reclamer' } | null;

const cleDe = (a: FileEnAttente) => a.auteur?.id ?? '';

export function FilesEnAttente({ stockage }: { stockage: StockageClient }) {
  const [attentes, setAttentes] = useState(() => stockage.attentes());
  const [question, setQuestion] = useState<Question>(null);
  const [reclamee, setReclamee] = useState(false);
  if (attentes.length === 0) return null;

  function confirmer(a: FileEnAttente) {
    if (question?.action === 'abandonner') {
      void stockage.abandonner(a.auteur?.id ?? null);
      setAttentes(stockage.attentes());
    } else {
      stockage.reclamer();
      setReclamee(true);
    }
    setQuestion(null);
  }

  return (
    <section className="korval-rejoindre-attentes" data-testid="files-en-attente" aria-labelledby="titre-files-en-attente">
      <h3 id="titre-files-en-attente">{TEXTES_ATTENTE.titre}</h3>
      <ul>
        {attentes.map((a) => {
          const cle = cleDe(a);
          const ouverte = question?.cle === cle ? question.action : null;
          return (
            <li key={cle} data-testid="file-en-attente" data-compte={cle}>
              <p>{!a.auteur && reclamee ? texteReclamee(a) : texteAttente(a)}</p>
              {ouverte ? (
                <div className="korval-rejoindre-attente-question" role="group" aria-label={TEXTES_ATTENTE.titre}>
                  <p data-testid="question-file-en-attente">
                    {ouverte === 'abandonner' ? texteConfirmationAbandon(a) : texteConfirmationReclamation(a)}
                  </p>
                  <span className="korval-rejoindre-attente-actions">
                    <button type="button" data-testid="btn-confirmer-file-en-attente" onClick={() => confirmer(a)}>
                      {ouverte === 'abandonner' ? TEXTES_ATTENTE.confirmerAbandon : TEXTES_ATTENTE.confirmerReclamation}
                    </button>
                    <button type="button" data-testid="btn-garder-file-en-attente" onClick={() => setQuestion(null)}>
                      {TEXTES_ATTENTE.annuler}
                    </button>
                  </span>
                </div>
              ) : (
                <span className="korval-rejoindre-attente-actions">
                  {!a.auteur && !reclamee && (
                    <button
                      type="button"
                      data-testid="btn-reclamer-file-en-attente"
                      onClick={() => setQuestion({ cle, action: 'reclamer' })}
                    >
                      {TEXTES_ATTENTE.reclamer}
                    </button>
                  )}
                  <button
                    type="button"
                    data-testid="btn-abandonner-file-en-attente"
                    onClick={() => setQuestion({ cle, action: 'abandonner' })}
                  >
                    {TEXTES_ATTENTE.abandonner}
                  </button>
                </span>
              )}
            </li>
          );
        })}
      </ul>
    </section>
  );
}
