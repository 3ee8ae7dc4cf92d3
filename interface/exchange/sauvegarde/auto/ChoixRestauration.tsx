// The restore's first window where automatic backups are made: their files, newest first, from the Sauvegardes
// folder and the owner's second folder, beside choosing any other file. Picking one reads it through the host and
// goes on to the pass-phrase window as a chosen file would.
import { useEffect, useState } from 'react';
import { usePiegeFocus } from '../../../kit/accessibilite/usePiegeFocus';
import { appareilDeLaCle, listerSauvegardesAuto } from '../../../host/sauvegardesAuto';
import type { SourceSauvegarde } from '../source';
import { sourceSauvegardeAuto } from './sourceAuto';
import { dateHeure, plusRecentesDAbord, texteNature, type FichierAuto } from './regles';
import { dossiersEcrits, lireEtatSauvegardes } from './service';
import './sauvegardesAuto.css';

interface Entree extends FichierAuto {
  dossier: string;
}

/** Both folders' files, newest first; a folder that cannot be read says so instead of hiding the others. */
async function listerTout(): Promise<{ entrees: Entree[]; erreurs: string[] }> {
  const etat = await lireEtatSauvegardes();
  const entrees: Entree[] = [];
  const erreurs: string[] = [];
  for (const dossier of dossiersEcrits(etat)) {
    const r = await listerSauvegardesAuto(dossier);
    if (!r.ok) erreurs.push(r.erreur);
    else for (const f of plusRecentesDAbord(r.valeur)) entrees.push({ ...f, dossier });
  }
  entrees.sort((a, b) => b.ms - a.ms || a.dossier.localeCompare(b.dossier));
  return { entrees, erreurs };
}

interface Props {
  fermer(): void;
  choisirFichier(): void;
  /** The file, or why it cannot be read: the pass-phrase window opens with either. */
  ouvrir(source: SourceSauvegarde | null, refus?: string): void;
}

export function ChoixRestauration({ fermer, choisirFichier, ouvrir }: Props) {
  const [liste, setListe] = useState<{ entrees: Entree[]; erreurs: string[] } | null>(null);
  const [lecture, setLecture] = useState('');
  const cadre = usePiegeFocus<HTMLDivElement>({ echap: lecture ? undefined : fermer });

  useEffect(() => {
    let vivant = true;
    void listerTout().then((l) => vivant && setListe(l));
    return () => {
      vivant = false;
    };
  }, []);

  const prendre = async (e: Entree) => {
    setLecture(e.nom);
    const r = await sourceSauvegardeAuto(e.dossier, e.nom);
    setLecture('');
    if (r.ok) ouvrir(r.valeur);
    else ouvrir(null, `Lecture de la sauvegarde impossible : ${r.erreur}`);
  };

  return (
    <div className="korval-voile-modal">
      <div
        ref={cadre}
        className="korval-modal korval-modal-sauvegarde"
        role="dialog"
        aria-modal="true"
        aria-labelledby="choix-restauration-titre"
        aria-busy={lecture !== ''}
        data-testid="choix-restauration"
      >
        <h2 id="choix-restauration-titre">Restaurer une sauvegarde</h2>
        {liste === null ? (
          <p role="status">Recherche des sauvegardes automatiques…</p>
        ) : liste.entrees.length === 0 ? (
          <p>Aucune sauvegarde automatique sur {appareilDeLaCle()}.</p>
        ) : (
          <ul className="korval-choix-restauration" aria-label="Sauvegardes automatiques, la plus récente d'abord">
            {liste.entrees.map((e) => (
              <li key={`${e.dossier}/${e.nom}`}>
                <button
                  type="button"
                  className="korval-bouton"
                  data-testid="sauvegarde-auto-proposee"
                  data-nom={e.nom}
                  disabled={lecture !== ''}
                  onClick={() => void prendre(e)}
                >
                  <strong>{dateHeure(e.ms)}</strong>
                  <span>
                    {texteNature(e)} — {e.dossier || 'dossier Sauvegardes'}
                  </span>
                </button>
              </li>
            ))}
          </ul>
        )}
        {liste?.erreurs.map((m) => (
          <p key={m} className="korval-sauvegarde-erreur">
            {m}
          </p>
        ))}
        {lecture && (
          <p className="korval-sauvegarde-etape" role="status">
            <span className="korval-sauvegarde-roue" aria-hidden="true" />
            Lecture du fichier…
          </p>
        )}
        <div className="korval-modal-actions">
          <button type="button" className="korval-bouton" onClick={fermer} disabled={lecture !== ''}>
            Annuler
          </button>
          <button
            type="button"
            className="korval-bouton-principal"
            data-testid="choisir-fichier-restauration"
            onClick={choisirFichier}
            disabled={lecture !== ''}
          >
            Choisir un fichier…
          </button>
        </div>
      </div>
    </div>
  );
}
