// The pass-phrase window for both directions. It stays open while the key is derived and the data encrypted or
// restored, saying which step is running, and closes only on an outcome the settings screen reports. A running
// restore can be cancelled (button or Escape): its thread is ended before it writes anything.
import { useEffect, useRef, useState } from 'react';
import { usePiegeFocus } from '../../kit/accessibilite/usePiegeFocus';
import { exporterSauvegarde, restaurerDepuisFichier, TEXTES_ETAPES, type EtapeSauvegarde, type IssueSauvegarde } from './actions';
import type { ResultatRestauration } from './restauration';
import type { SourceSauvegarde } from './source';
import './sauvegarde.css';

export type ModeSauvegarde = 'export' | 'restauration';

interface Props {
  mode: ModeSauvegarde;
  /** The chosen file, read once the phrase is given (restore mode). */
  fichier: SourceSauvegarde | null;
  /** Why the chosen file was not read (restore mode): the window shows it and offers only to close. */
  refusFichier?: string;
  /** The profile held in memory, written into an export. */
  structure: unknown;
  /** The signed-in identifier, for the restore's journal entry. */
  utilisateur: string;
  fermer(): void;
  /** The window has closed on an outcome: the sentence for the screen, and what a restore brought back. */
  surIssue(message: string, restauration?: ResultatRestauration): void;
}

const MESSAGE_CONFIRMATION = 'Les deux saisies de la phrase secrète ne correspondent pas.';

export function ModalSauvegarde({ mode, fichier, refusFichier = '', structure, utilisateur, fermer, surIssue }: Props) {
  const [phrase, setPhrase] = useState('');
  // A backup is only as good as the phrase remembered: creating one asks for it twice, a typo would lock it for good.
  const [confirmation, setConfirmation] = useState('');
  const [erreur, setErreur] = useState('');
  const [etape, setEtape] = useState<EtapeSauvegarde | null>(null);
  // The share of the step done, where it can be counted: a large business's restore reads and writes for a while.
  const [part, setPart] = useState<number | null>(null);
  const [annulation, setAnnulation] = useState<AbortController | null>(null);
  const [arretDemande, setArretDemande] = useState(false);
  const champ = useRef<HTMLInputElement>(null);
  const boutonAnnuler = useRef<HTMLButtonElement>(null);
  const occupe = etape !== null;
  const exporter = mode === 'export';
  const refuse = !exporter && refusFichier !== '';
  const annulable = occupe && !exporter;

  const cadre = usePiegeFocus<HTMLFormElement>({ initial: refuse ? boutonAnnuler : champ });

  // The field is disabled while a restore runs: the focus goes to the one control that still acts, so the keyboard
  // can cancel at once.
  useEffect(() => {
    if (annulable) boutonAnnuler.current?.focus();
  }, [annulable]);

  // The field was disabled while the work ran, which took the focus away: it comes back with the error, once the
  // field can take it again, so the phrase can be retyped or the window closed with Escape.
  useEffect(() => {
    if (!occupe && erreur !== '') champ.current?.focus();
  }, [occupe, erreur]);

  const annulerRestauration = () => {
    annulation?.abort();
    setArretDemande(true);
  };

  const confirmer = async () => {
    if (occupe || refuse) return;
    if (!exporter && fichier === null) return;
    if (exporter && phrase.length >= 6 && confirmation !== phrase) {
      setErreur(MESSAGE_CONFIRMATION);
      return;
    }
    setErreur('');
    const suivre = (e: EtapeSauvegarde, p?: number) => {
      setEtape(e);
      setPart(p ?? null);
    };
    suivre('lecture');
    const controleur = new AbortController();
    setAnnulation(controleur);
    let issue: IssueSauvegarde;
    try {
      issue = exporter
        ? await exporterSauvegarde(structure, phrase, suivre)
        : await restaurerDepuisFichier(fichier!, phrase, utilisateur, suivre, undefined, controleur.signal);
    } finally {
      setEtape(null);
      setPart(null);
      setAnnulation(null);
      setArretDemande(false);
    }
    if (!issue.ok) {
      setErreur(issue.fenetre);
      return;
    }
    surIssue(issue.ecran, issue.restauration);
  };

  return (
    <div className="korval-voile-modal">
      <form
        ref={cadre}
        className="korval-modal korval-modal-sauvegarde"
        role="dialog"
        aria-modal="true"
        aria-label="Sauvegarde chiffrée AES-256-GCM"
        aria-busy={occupe}
        data-testid="modal-sauvegarde"
        onSubmit={(e) => {
          e.preventDefault();
          void confirmer();
        }}
        onKeyDown={(e) => {
          if (e.key !== 'Escape') return;
          if (!occupe) {
            e.stopPropagation();
            fermer();
          } else if (annulable) {
            e.stopPropagation();
            annulerRestauration();
          }
        }}
      >
        <h2>{exporter ? 'Exporter une sauvegarde chiffrée' : 'Restaurer une sauvegarde chiffrée'}</h2>
        <p className="korval-sauvegarde-note">
          Chiffrement local AES-256-GCM (PBKDF2 600 000 itérations). Conservez soigneusement cette phrase secrète.
        </p>
        <label className="korval-sauvegarde-champ">
          <span>Phrase secrète *</span>
          <input
            ref={champ}
            type="password"
            autoComplete={exporter ? 'new-password' : 'current-password'}
            placeholder="6 caractères minimum"
            data-testid="input-phrase-sauvegarde"
            value={phrase}
            disabled={occupe || refuse}
            aria-invalid={erreur !== '' || refuse}
            aria-describedby="korval-sauvegarde-erreur"
            onChange={(e) => {
              setPhrase(e.target.value);
              setErreur('');
            }}
          />
        </label>
        {exporter && (
          <label className="korval-sauvegarde-champ">
            <span>Confirmer la phrase secrète *</span>
            <input
              type="password"
              autoComplete="new-password"
              data-testid="input-confirmation-sauvegarde"
              value={confirmation}
              disabled={occupe}
              aria-invalid={erreur === MESSAGE_CONFIRMATION}
              aria-describedby="korval-sauvegarde-erreur"
              onChange={(e) => {
                setConfirmation(e.target.value);
                setErreur('');
              }}
            />
          </label>
        )}
        <p id="korval-sauvegarde-erreur" className="korval-sauvegarde-erreur" role="alert">
          {refuse ? refusFichier : erreur}
        </p>
        {occupe && (
          <p className="korval-sauvegarde-etape" role="status" data-testid="etape-sauvegarde">
            <span className="korval-sauvegarde-roue" aria-hidden="true" />
            {arretDemande ? 'Annulation…' : TEXTES_ETAPES[etape]}
          </p>
        )}
        {occupe && part !== null && !arretDemande && (
          <div className="korval-sauvegarde-avancement" data-testid="avancement-sauvegarde">
            <progress max={100} value={Math.floor(part * 100)} aria-label={TEXTES_ETAPES[etape]} />
            <span aria-hidden="true">{`${Math.floor(part * 100)}\u00a0%`}</span>
          </div>
        )}
        <div className="korval-modal-actions">
          <button
            ref={boutonAnnuler}
            type="button"
            className="korval-bouton"
            data-testid="annuler-sauvegarde"
            disabled={(occupe && !annulable) || arretDemande}
            onClick={() => (occupe ? annulerRestauration() : fermer())}
          >
            Annuler
          </button>
          <button type="submit" className="korval-bouton-principal" data-testid="confirmer-sauvegarde" disabled={occupe || refuse}>
            {exporter ? 'Chiffrer et enregistrer' : 'Déchiffrer et restaurer'}
          </button>
        </div>
      </form>
    </div>
  );
}
