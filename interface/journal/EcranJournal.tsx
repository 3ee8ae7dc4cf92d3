// Journal screen: the verification button and its result box above the 80 latest entries (newest first, loaded
// by the root each time the screen opens). `details` is deliberately not shown.
import { useEffect, useState } from 'react';
import type { EntreeJournal, ResultatVerification } from '../data/modele/types';
import { messageVerification } from '../data/journal/chaine';
import { verifierJournal } from '../data/journal/journal';
import { cibleAffichee, heureLocale } from './affichage';
import { lireClesAffichees } from './clesAffichees';
import './journal.css';

export const TITRE_JOURNAL = "Journal d'audit chaîné (SHA-256)";
export const NB_ENTREES_AFFICHEES = 80;

interface Props {
  entrees: EntreeJournal[];
  /** Replaceable for tests; the real check by default. */
  verifier?: () => Promise<ResultatVerification>;
}

export function EcranJournal({ entrees, verifier = verifierJournal }: Props) {
  const [resultat, setResultat] = useState<{ texte: string; intact: boolean } | null>(null);
  const [enCours, setEnCours] = useState(false);
  const [cles, setCles] = useState<Record<string, string>>({});
  const affichees = entrees.slice(0, NB_ENTREES_AFFICHEES);

  useEffect(() => {
    let actif = true;
    lireClesAffichees(entrees.slice(0, NB_ENTREES_AFFICHEES)).then(
      (c) => actif && setCles(c),
      () => undefined, // the ids stay shown
    );
    return () => {
      actif = false;
    };
  }, [entrees]);

  async function lancer() {
    setEnCours(true);
    try {
      const r = await verifier();
      setResultat({ texte: messageVerification(r), intact: r.intact });
    } catch (e) {
      setResultat({ texte: `Vérification impossible : ${e instanceof Error ? e.message : String(e)}`, intact: false });
    } finally {
      setEnCours(false);
    }
  }

  return (
    <section className="korval-journal" data-testid="ecran-journal">
      <h2 className="korval-journal-titre">{TITRE_JOURNAL}</h2>
      <button type="button" className="korval-bouton" data-testid="btn-verifier-journal" disabled={enCours} onClick={lancer}>
        Vérifier l'intégrité SHA-256
      </button>
      {resultat && (
        <div
          className={`korval-journal-resultat ${resultat.intact ? 'korval-journal-intact' : 'korval-journal-anomalie'}`}
          data-testid="resultat-journal"
          role="status"
        >
          {resultat.texte}
        </div>
      )}
      <div className="korval-journal-defilement">
        <table className="korval-journal-table">
          <thead>
            <tr>
              <th>Date et heure</th>
              <th>Utilisateur</th>
              <th>Action</th>
              <th>Cible</th>
              <th>Empreinte</th>
            </tr>
          </thead>
          <tbody>
            {affichees.map((e) => (
              <tr key={e.id}>
                <td title={e.horodatage}>{heureLocale(e.horodatage)}</td>
                <td>{e.utilisateur}</td>
                <td>{e.action}</td>
                <td title={e.cible}>{cibleAffichee(e.cible, cles)}</td>
                <td className="korval-journal-empreinte">{e.hash_courant.slice(0, 12)}</td>
              </tr>
            ))}
          </tbody>
        </table>
      </div>
    </section>
  );
}
