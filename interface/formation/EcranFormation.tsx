import { useMemo, useRef, useState } from 'react';
import { aujourdhui } from '../data/formats/dates';
import { PRODUIT } from '../data/produit';
import type { DefinitionModule } from '../data/modele/types';
import { Icone } from '../kit/icone/Icone';
import { nomDuCompte, type CompteVue } from '../access/comptes';
import { contactAssistance, type Structure } from '../data/profil/structure';
import { DialogueTitre } from './DialogueTitre';
import { estReussi, etatModule, referenceDiplome, type Reponses, type ResultatFormation } from './notation';
import { questionsFormation } from './questions';
import { Quiz } from './Quiz';
import type { TitreOfficiel } from './titre';
import { useFormation } from './useFormation';
import './formation.css';

function certificat(apprenant: string, def: DefinitionModule, r: ResultatFormation): TitreOfficiel {
  const dateReussite = r.date_reussite ?? r.date_delivrance ?? '';
  return {
    typeTitre: 'certificat',
    apprenant,
    moduleNom: def.nom,
    note: r.note,
    dateReussite,
    dateDelivrance: r.date_delivrance ?? dateReussite,
    reference: r.reference,
  };
}

export interface ProprietesFormation {
  compte: CompteVue;
  modules: readonly DefinitionModule[];
  entrainerFormulaire(moduleId: string): void;
  structure: Pick<Structure, 'assistanceWhatsApp'>;
}

export function EcranFormation(c: ProprietesFormation) {
  const apprenant = nomDuCompte(c.compte);
  const { resultats, fiches, noter } = useFormation(apprenant, c.modules);
  const [message, setMessage] = useState('');
  const [quiz, setQuiz] = useState<{ def: DefinitionModule; reponses: Reponses; erreur: string } | null>(null);
  const [occupe, setOccupe] = useState(false);
  const [titre, setTitre] = useState<TitreOfficiel | null>(null);
  const derniereReferenceDiplome = useRef<string | undefined>(undefined);

  const reussis = c.modules.filter((m) => estReussi(resultats[m.id])).length;
  const diplome = c.modules.length > 0 && reussis === c.modules.length;
  const defQuiz = quiz?.def;
  const questions = useMemo(() => (defQuiz ? questionsFormation(defQuiz) : []), [defQuiz]);

  const soumettre = async () => {
    if (!quiz) return;
    setOccupe(true);
    const r = await noter(quiz.def, quiz.reponses);
    setOccupe(false);
    if (!r.fermer) {
      setQuiz((q) => (q ? { ...q, erreur: r.message } : q));
      return;
    }
    setMessage(r.message);
    setQuiz(null);
  };

  const ouvrirDiplome = () => {
    const reference = referenceDiplome(Date.now(), derniereReferenceDiplome.current);
    derniereReferenceDiplome.current = reference;
    const jour = aujourdhui();
    setTitre({ typeTitre: 'diplome', apprenant, dateReussite: jour, dateDelivrance: jour, reference });
  };

  return (
    <section className="korval-ecran korval-formation" data-testid="ecran-formation">
      <h2 className="korval-ecran-titre">{`Formation officielle — ${PRODUIT.nom}`}</h2>
      <p className="korval-formation-progression" data-testid="progression-formation">
        Apprenant : <b>{apprenant}</b> · Progression : {reussis} module(s) réussi(s) sur {c.modules.length} (seuil de réussite : 14/20).
      </p>

      {message && (
        <div className="korval-formation-message" role="status" data-testid="message-formation">
          <span>{message}</span>
          <button type="button" className="korval-bouton" onClick={() => setMessage('')}>
            Fermer
          </button>
        </div>
      )}

      {quiz && (
        <Quiz
          moduleId={quiz.def.id}
          moduleNom={quiz.def.nom}
          questions={questions}
          reponses={quiz.reponses}
          occupe={occupe}
          erreur={quiz.erreur}
          repondre={(id, n) => setQuiz((q) => (q ? { ...q, erreur: '', reponses: { ...q.reponses, [id]: n } } : q))}
          soumettre={soumettre}
          annuler={() => setQuiz(null)}
        />
      )}

      {diplome && (
        <div className="korval-formation-diplome" data-testid="carte-diplome">
          <Icone nom="diplome" taille={32} />
          <div>
            <h3>Diplôme officiel KORVAL de fin de formation acquis</h3>
            <p>Tous les 5 modules ont atteint le seuil de 14/20.</p>
          </div>
          <button type="button" className="korval-bouton-principal" data-testid="ouvrir-diplome" onClick={ouvrirDiplome}>
            Ouvrir le diplôme officiel KORVAL
          </button>
        </div>
      )}

      <div className="korval-formation-cartes">
        {c.modules.map((m) => {
          const r = resultats[m.id];
          const e = etatModule(r);
          return (
            <article key={m.id} className="korval-formation-carte" data-testid={`formation-${m.id}`}>
              <div className="korval-formation-carte-haut">
                <Icone nom={m.icone} taille={24} />
                <h3>{m.nom}</h3>
                <span className={`korval-badge korval-badge-formation-${e.couleur}`} data-testid={`badge-${m.id}`}>
                  {e.badge}
                </span>
              </div>
              <p className="korval-formation-carte-texte">
                Exercice guidé sur « {m.objetCentral} » · Fiches d'entraînement créées : {fiches[m.id] ?? 0} · Note : {e.note}
              </p>
              <div className="korval-formation-carte-actions">
                <button type="button" className="korval-bouton" onClick={() => c.entrainerFormulaire(m.id)}>
                  <Icone nom="formation" />
                  <span>S'entraîner en mode formation</span>
                </button>
                <button
                  type="button"
                  className="korval-bouton-principal"
                  data-testid={`evaluer-${m.id}`}
                  onClick={() => {
                    setMessage('');
                    setQuiz({ def: m, reponses: {}, erreur: '' });
                  }}
                >
                  <Icone nom="check" />
                  <span>Passer l'évaluation (/20)</span>
                </button>
                {r && estReussi(r) && (
                  <button
                    type="button"
                    className="korval-bouton"
                    data-testid={`certificat-${m.id}`}
                    onClick={() => setTitre(certificat(apprenant, m, r))}
                  >
                    <Icone nom="certificat" />
                    <span>Certificat officiel</span>
                  </button>
                )}
              </div>
            </article>
          );
        })}
      </div>

      {titre && <DialogueTitre titre={titre} assistance={contactAssistance(c.structure)} fermer={() => setTitre(null)} />}
    </section>
  );
}
