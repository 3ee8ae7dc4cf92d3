// The training screen's data: the learner's results and the training records per module, re-read when the learner
// or the module list changes, and the marking of a quiz.
import { useCallback, useEffect, useState } from 'react';
import type { DefinitionModule } from '../data/modele/types';
import { evaluer, type Reponses, type ResultatFormation } from './notation';
import { questionsFormation } from './questions';
import { compterFichesFormation, ecrireResultat, lireResultats } from './stockage';

export function useFormation(apprenant: string, modules: readonly DefinitionModule[]) {
  const [resultats, setResultats] = useState<Record<string, ResultatFormation>>({});
  const [fiches, setFiches] = useState<Record<string, number>>({});

  useEffect(() => {
    let vivant = true;
    // A read that fails leaves the screen as for a learner without results: nothing to show is better than a crash.
    lireResultats(apprenant).then(
      (r) => vivant && setResultats(r),
      () => vivant && setResultats({}),
    );
    compterFichesFormation(modules).then(
      (n) => vivant && setFiches(n),
      () => vivant && setFiches({}),
    );
    return () => {
      vivant = false;
    };
  }, [apprenant, modules]);

  /** Marks and stores one attempt; resolves to the message and whether the quiz may close. */
  const noter = useCallback(
    async (def: DefinitionModule, reponses: Reponses): Promise<{ fermer: boolean; message: string }> => {
      // Always from the stored row, so a result written meanwhile (another tab) is never overwritten by a lower one.
      let precedent: ResultatFormation | undefined;
      try {
        precedent = (await lireResultats(apprenant))[def.id];
      } catch {
        precedent = resultats[def.id];
      }
      const e = evaluer(def, questionsFormation(def), reponses, apprenant, precedent);
      if (!e.ok) return { fermer: false, message: e.message };
      try {
        await ecrireResultat(e.ligne);
      } catch (err) {
        return { fermer: false, message: `Résultat non enregistré : ${err instanceof Error ? err.message : String(err)}` };
      }
      setResultats((r) => ({ ...r, [def.id]: e.ligne }));
      return { fermer: true, message: e.message };
    },
    [apprenant, resultats],
  );

  return { resultats, fiches, noter };
}
