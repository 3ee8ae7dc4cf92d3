// The client documents of one event, on its sheet and in its file: the quote, the invoice (issued once, then shown
// under its number) and its credit note. Issuing happens on the owner's device only, outside training mode; a staff
// device shows the invoice the owner issued, read-only.
import { useRef, useState } from 'react';
import type { Fiche, Valeurs } from '../data/modele/types';
import { cleAffichage } from '../data/modele/cleAffichage';
import type { Structure } from '../data/profil/structure';
import { descriptionDevis, nomFichierClient } from '../documents/client/devis';
import { descriptionPiece, titrePiece } from '../documents/client/facture';
import { avoirAEmettre, factureAEmettre, factureEnCours, type PieceFacturation } from '../documents/client/piece';
import { chiffrer } from '../documents/client/prestations';
import { reglagesClient } from '../documents/client/reglages';
import { reglementsRecus } from '../documents/client/reglements';
import { usePiegeFocus } from '../kit/accessibilite/usePiegeFocus';
import { ApercuClient, type DocumentClient } from './ApercuClient';
import { emettrePiece, RefusEmission } from './registre';
import { signalerPiecesModifiees } from './signal';
import type { SourcePieces } from './sourcePieces';
import { usePieces } from './usePieces';

export interface LignesEvenement {
  cuisine: readonly Valeurs[];
  missions: readonly Valeurs[];
  caisse: readonly Valeurs[];
}

export interface ProprietesActionsEvenement {
  evenement: Fiche;
  lireLignes(): Promise<LignesEvenement>;
  structure: Structure;
  devise: string;
  emetteur: string;
  /** Where the issued pieces are read; issuing needs the register, which lives on the owner's device. */
  pieces: SourcePieces;
  /** Why issuing is not offered here, or null when it is. */
  refusEmission: string | null;
  /** Class of the buttons, to match the screen they sit on. */
  classeBouton?: string;
  setMessage(m: string): void;
}

const texteErreur = (e: unknown) => (e instanceof Error ? e.message : String(e));

export function documentPiece(p: PieceFacturation, structure: Structure): DocumentClient {
  return {
    decrire: (o) => descriptionPiece(p, structure, o),
    nomFichier: () => nomFichierClient(p.genre, p.numero),
    cle: p.genre,
  };
}

type Dialogue = { genre: 'facture' } | { genre: 'avoir'; facture: PieceFacturation };

export function ActionsEvenement(p: ProprietesActionsEvenement) {
  const pieces = usePieces(p.pieces);
  const [apercu, setApercu] = useState<DocumentClient | null>(null);
  const [dialogue, setDialogue] = useState<Dialogue | null>(null);
  const [enCours, setEnCours] = useState(false);
  const reglages = reglagesClient(p.structure.documentsClient);

  const ouverte = pieces ? factureEnCours(pieces, p.evenement.id) : undefined;
  const peutEmettre = p.pieces?.type === 'registre' && p.refusEmission === null;

  const devis = async () => {
    const l = await p.lireLignes();
    setApercu({
      decrire: (o) =>
        descriptionDevis({ evenement: p.evenement, ...l, reglages, structure: p.structure, devise: p.devise, orientation: o }),
      nomFichier: () => nomFichierClient('devis', cleAffichage(p.evenement)),
      cle: 'devis',
    });
  };

  const emettre = async (d: Dialogue, motif: string) => {
    if (enCours) return;
    if (p.refusEmission !== null) {
      p.setMessage(p.refusEmission);
      return;
    }
    setEnCours(true);
    try {
      let piece: PieceFacturation;
      if (d.genre === 'facture') {
        const l = await p.lireLignes();
        const aEmettre = factureAEmettre({
          evenement: p.evenement,
          chiffrage: chiffrer(p.evenement, l.cuisine, l.missions, reglages),
          reglements: reglementsRecus(p.evenement, l.caisse),
          reglages,
          structure: p.structure,
          devise: p.devise,
          emetteur: p.emetteur,
        });
        piece = await emettrePiece(aEmettre);
        p.setMessage(`Facture n° ${piece.numero} émise et inscrite au journal d'audit.`);
      } else {
        piece = await emettrePiece(avoirAEmettre(d.facture, motif, p.emetteur, p.structure));
        p.setMessage(`Avoir n° ${piece.numero} émis : il annule la facture n° ${d.facture.numero}.`);
      }
      setDialogue(null);
      signalerPiecesModifiees();
      setApercu(documentPiece(piece, p.structure));
    } catch (e) {
      setDialogue(null);
      p.setMessage(e instanceof RefusEmission ? e.message : `Émission impossible : ${texteErreur(e)}`);
    } finally {
      setEnCours(false);
    }
  };

  return (
    <>
      <button
        type="button"
        className={p.classeBouton}
        data-testid="devis-client"
        onClick={() => void devis().catch((e) => p.setMessage(texteErreur(e)))}
      >
        Devis client (PDF)
      </button>
      {ouverte && (
        <button
          type="button"
          className={p.classeBouton}
          data-testid="facture-ouvrir"
          onClick={() => setApercu(documentPiece(ouverte, p.structure))}
        >
          {titrePiece(ouverte)}
        </button>
      )}
      {peutEmettre && pieces && !ouverte && (
        <button
          type="button"
          className={p.classeBouton}
          data-testid="emettre-facture"
          disabled={enCours}
          onClick={() => setDialogue({ genre: 'facture' })}
        >
          Émettre la facture
        </button>
      )}
      {peutEmettre && ouverte && (
        <button
          type="button"
          className={p.classeBouton}
          data-testid="emettre-avoir"
          disabled={enCours}
          onClick={() => setDialogue({ genre: 'avoir', facture: ouverte })}
        >
          Avoir
        </button>
      )}
      {dialogue && (
        <DialogueEmission
          dialogue={dialogue}
          enCours={enCours}
          annuler={() => setDialogue(null)}
          confirmer={(m) => void emettre(dialogue, m)}
        />
      )}
      {apercu && <ApercuClient doc={apercu} fermer={() => setApercu(null)} setMessage={p.setMessage} />}
    </>
  );
}

function DialogueEmission(p: { dialogue: Dialogue; enCours: boolean; annuler(): void; confirmer(motif: string): void }) {
  const [motif, setMotif] = useState('');
  const avoir = p.dialogue.genre === 'avoir';
  const champMotif = useRef<HTMLTextAreaElement>(null);
  const annuler = useRef<HTMLButtonElement>(null);
  const cadre = usePiegeFocus<HTMLDivElement>({ initial: avoir ? champMotif : annuler, echap: p.annuler });
  const titre = avoir ? "Émettre l'avoir" : 'Émettre la facture définitive';
  return (
    <div className="korval-voile-modal" onClick={p.annuler}>
      <div ref={cadre} className="korval-modal" role="dialog" aria-modal="true" aria-label={titre} onClick={(ev) => ev.stopPropagation()}>
        <h2>{titre}</h2>
        {p.dialogue.genre === 'avoir' ? (
          <>
            <p>
              L'avoir annule en totalité la facture n° <strong>{p.dialogue.facture.numero}</strong>. Il reçoit son propre numéro, définitif,
              inscrit au journal d'audit. Une nouvelle facture pourra ensuite être émise pour l'événement.
            </p>
            <label className="korval-parametres-champ">
              <span>Motif de l'avoir *</span>
              <textarea ref={champMotif} rows={3} data-testid="motif-avoir" value={motif} onChange={(e) => setMotif(e.target.value)} />
            </label>
          </>
        ) : (
          <p>
            La facture reçoit le prochain numéro de l'année, définitif, et garde les montants, les lignes et les règlements de ce jour, même
            si l'événement change ensuite. L'émission est inscrite au journal d'audit.
          </p>
        )}
        <div className="korval-modal-actions">
          <button ref={annuler} type="button" onClick={p.annuler}>
            Annuler
          </button>
          <button
            type="button"
            className="korval-bouton-principal"
            data-testid="confirmer-emission"
            disabled={p.enCours || (avoir && motif.trim() === '')}
            onClick={() => p.confirmer(motif)}
          >
            {titre}
          </button>
        </div>
      </div>
    </div>
  );
}
