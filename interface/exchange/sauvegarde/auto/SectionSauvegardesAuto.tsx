// The settings' automatic backups: switched on once with the pass phrase, a second folder if wanted, and what
// happened last. The phrase is typed twice, as for a manual backup, and never kept: the host keeps the derived key.
import { useState } from 'react';
import { typeHote } from '../../../host/detection';
import { hotePermetSauvegardesAuto, hotePermetSecondDossier, hoteSauvegardeALaFermeture } from '../../../host/sauvegardesAuto';
import { phraseAcceptable } from '../chiffrement';
import { avertissementRetard, sauvegardeEnRetard, texteDerniereSauvegarde } from './regles';
import { activerSauvegardesAuto, choisirDossierSecondaire, desactiverSauvegardesAuto, sauvegarderMaintenant } from './service';
import { useEtatSauvegardes } from './useSauvegardesAuto';
import './sauvegardesAuto.css';

export function SectionSauvegardesAuto({ informer }: { informer(message: string): void }) {
  const etat = useEtatSauvegardes();
  const [phrase, setPhrase] = useState('');
  const [confirmation, setConfirmation] = useState('');
  const [saisie, setSaisie] = useState(false);
  const [dossier, setDossier] = useState<string | null>(null);
  const [occupe, setOccupe] = useState('');
  const disponible = hotePermetSauvegardesAuto();

  const agir = async (texte: string, action: () => Promise<{ message: string } | null>) => {
    setOccupe(texte);
    try {
      const r = await action();
      if (r) informer(r.message);
    } finally {
      setOccupe('');
    }
  };

  const activer = () =>
    agir('Dérivation de la clé (600 000 itérations)…', async () => {
      // A new phrase replaces the old key: once the new phrase is acceptable, the old key is forgotten first,
      // whatever happens next, so no backup is ever written under a phrase the owner meant to give up.
      if (etat?.actif && phraseAcceptable(phrase) && confirmation === phrase) await desactiverSauvegardesAuto();
      const r = await activerSauvegardesAuto(phrase, confirmation);
      if (!r.ok) return r;
      setPhrase('');
      setConfirmation('');
      setSaisie(false);
      const premiere = await sauvegarderMaintenant('auto');
      return { message: premiere ? `${r.message} ${premiere.message}` : r.message };
    });

  const valeurDossier = dossier ?? etat?.dossierSecondaire ?? '';
  // Only automatic backups move the last backup's date: where they cannot run, no date nor warning would ever be true.
  const enRetard = etat !== null && sauvegardeEnRetard(etat.derniere, Date.now());

  return (
    <section
      id="parametres-sauvegardes-auto"
      className="korval-parametres-section korval-sauvegardes-auto"
      aria-labelledby="parametres-titre-sauvegardes-auto"
      aria-busy={occupe !== ''}
      data-testid="section-sauvegardes-auto"
    >
      <h3 id="parametres-titre-sauvegardes-auto" tabIndex={-1}>
        Sauvegardes automatiques
      </h3>
      {!disponible ? (
        <p data-testid="sauvegardes-auto-indisponibles">
          {typeHote() === 'mobile'
            ? "Les sauvegardes automatiques ne sont pas disponibles sur cet appareil Android. Exportez régulièrement une sauvegarde chiffrée ci-dessus et gardez-la hors de l'appareil."
            : "Les sauvegardes automatiques se règlent dans l'application de bureau, sur l'ordinateur principal."}
        </p>
      ) : (
        <>
          <p data-testid="derniere-sauvegarde-parametres">{texteDerniereSauvegarde(etat?.derniere ?? null)}</p>
          {enRetard && (
            <p className="korval-sauvegardes-auto-alerte" data-testid="retard-sauvegarde-parametres">
              {avertissementRetard(typeHote() === 'mobile')}
            </p>
          )}
          {etat?.echec ? (
            <p className="korval-sauvegardes-auto-alerte" role="alert" data-testid="echec-sauvegarde-auto">
              {etat.echec}
            </p>
          ) : null}
          <p className="korval-sauvegarde-note">
            {etat?.actif
              ? `Activées : une sauvegarde chiffrée au premier démarrage de chaque journée, toutes les 24 h${hoteSauvegardeALaFermeture() ? ', à la fermeture,' : ''} et une copie de sécurité avant chaque restauration ou import. Chacune s’ouvre avec votre phrase secrète.`
              : 'Une sauvegarde chiffrée est faite chaque jour et avant chaque remplacement des données, sans y penser. Donnez une fois la phrase secrète : elle ouvrira chacune de ces sauvegardes.'}
          </p>
          {(!etat?.actif || saisie) && (
            <form
              className="korval-sauvegardes-auto-phrase"
              onSubmit={(e) => {
                e.preventDefault();
                void activer();
              }}
            >
              <label className="korval-sauvegarde-champ">
                <span>Phrase secrète *</span>
                <input
                  type="password"
                  autoComplete="new-password"
                  placeholder="6 caractères minimum"
                  data-testid="input-phrase-auto"
                  value={phrase}
                  disabled={occupe !== ''}
                  onChange={(e) => setPhrase(e.target.value)}
                />
              </label>
              <label className="korval-sauvegarde-champ">
                <span>Confirmer la phrase secrète *</span>
                <input
                  type="password"
                  autoComplete="new-password"
                  data-testid="input-confirmation-auto"
                  value={confirmation}
                  disabled={occupe !== ''}
                  onChange={(e) => setConfirmation(e.target.value)}
                />
              </label>
              <div className="korval-parametres-actions">
                <button type="submit" className="korval-bouton-principal" data-testid="btn-activer-auto" disabled={occupe !== ''}>
                  {etat?.actif ? 'Remplacer la phrase secrète' : 'Activer les sauvegardes automatiques'}
                </button>
                {saisie && (
                  <button type="button" className="korval-bouton" onClick={() => setSaisie(false)}>
                    Annuler
                  </button>
                )}
              </div>
            </form>
          )}
          {etat?.actif && (
            <div className="korval-parametres-actions">
              <button
                type="button"
                className="korval-bouton"
                data-testid="btn-sauvegarder-maintenant"
                disabled={occupe !== ''}
                onClick={() => void agir('Sauvegarde en cours…', () => sauvegarderMaintenant('auto'))}
              >
                Sauvegarder maintenant
              </button>
              {!saisie && (
                <button type="button" className="korval-bouton" disabled={occupe !== ''} onClick={() => setSaisie(true)}>
                  Changer la phrase secrète
                </button>
              )}
              <button
                type="button"
                className="korval-bouton"
                data-testid="btn-desactiver-auto"
                disabled={occupe !== ''}
                onClick={() => void agir('Désactivation…', desactiverSauvegardesAuto)}
              >
                Désactiver
              </button>
            </div>
          )}
          {hotePermetSecondDossier() && (
            <form
              className="korval-sauvegardes-auto-dossier"
              onSubmit={(e) => {
                e.preventDefault();
                void choisirDossierSecondaire(valeurDossier).then(() => {
                  setDossier(null);
                  informer(
                    valeurDossier.trim()
                      ? `Second dossier de sauvegarde : ${valeurDossier.trim()}`
                      : 'Second dossier de sauvegarde retiré.',
                  );
                });
              }}
            >
              <label className="korval-sauvegarde-champ">
                <span>Second dossier (clé USB, dossier synchronisé), facultatif</span>
                <input
                  type="text"
                  placeholder="Chemin complet, par exemple E:\Sauvegardes"
                  data-testid="input-dossier-secondaire"
                  value={valeurDossier}
                  onChange={(e) => setDossier(e.target.value)}
                />
              </label>
              <button type="submit" className="korval-bouton" data-testid="btn-dossier-secondaire">
                Enregistrer le dossier
              </button>
            </form>
          )}
          {occupe && (
            <p className="korval-sauvegarde-etape" role="status">
              <span className="korval-sauvegarde-roue" aria-hidden="true" />
              {occupe}
            </p>
          )}
        </>
      )}
    </section>
  );
}
