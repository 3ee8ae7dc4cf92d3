// The read-only sheet of one record and its actions.
import { Suspense, type ReactNode } from 'react';
import type { Fiche } from '../../data/modele/types';
import type { DocumentsEspace } from '../documents/useDocumentsEspace';
import { SelecteurOrientation } from '../../documents/SelecteurOrientation';
import { partagerWhatsApp } from '../../host/partage';
import { BadgeStatut } from '../Badge';
import type { Espace } from '../useEspace';
import { texteAvecUnite } from '../liste/alerte';
import { MarqueAlerte } from '../liste/MarqueAlerte';
import { EcartPaiement } from './EcartPaiement';
import { champsFiche, resumeWhatsApp, titreFiche } from './affichage';

interface Props {
  e: Espace;
  fiche: Fiche;
  devise: string;
  nomOrganisme: string;
  docs: DocumentsEspace;
  telephone: boolean;
  /** The event file of an event record; none outside the working shell (tests, tools). */
  ouvrirDossier?(ficheId: string): void;
  /** Actions the root adds (the client documents), already given their context. */
  actionsEnPlus?: ReactNode;
}

export function VueFiche({ e, fiche, devise, nomOrganisme, docs, telephone, ouvrirDossier, actionsEnPlus }: Props) {
  const { def, droits } = e;
  const statut = e.statut ? fiche[e.statut.cle] : undefined;
  const whatsapp = async () => {
    await partagerWhatsApp(resumeWhatsApp(def, fiche, nomOrganisme, devise), '');
    e.setMessage('WhatsApp ouvert avec le récapitulatif de la fiche.');
  };
  return (
    <article className="korval-fiche" data-testid={`fiche-${def.id}`}>
      <header className="korval-fiche-entete">
        <h2>{titreFiche(def, fiche)}</h2>
        <span className="korval-fiche-version">Version {String(fiche.version_enregistrement ?? '')}</span>
        {statut !== undefined && statut !== '' && <BadgeStatut valeur={statut} />}
        <MarqueAlerte def={def} fiche={fiche} />
      </header>
      <dl className="korval-fiche-champs">
        {champsFiche(def, fiche, devise).map((c) => (
          <div key={c.cle} className={c.pleineLargeur ? 'korval-fiche-champ korval-pleine' : 'korval-fiche-champ'}>
            <dt>{c.libelle}</dt>
            <dd>{c.statut ? <BadgeStatut valeur={c.texte} /> : texteAvecUnite(def, c.cle, fiche, c.texte)}</dd>
          </div>
        ))}
      </dl>
      <EcartPaiement e={e} fiche={fiche} devise={devise} />
      <div className="korval-fiche-actions">
        {droits.peutSupprimer && (
          <button
            type="button"
            className="korval-bouton-danger"
            data-testid={`supprimer-fiche-${def.id}`}
            onClick={() => e.demanderSuppression({ ids: [fiche.id], texte: `cette fiche (${def.objetCentral})` })}
          >
            Supprimer
          </button>
        )}
        {droits.peutEcrire && (
          <button type="button" data-testid={`modifier-fiche-${def.id}`} onClick={() => e.modifier(fiche)}>
            Modifier
          </button>
        )}
        {droits.peutEcrire && (
          <button type="button" data-testid={`dupliquer-fiche-${def.id}`} onClick={() => e.dupliquer(fiche)}>
            Dupliquer
          </button>
        )}
        {ouvrirDossier && def.id === 'module1' && (
          <button type="button" data-testid="dossier-evenement" onClick={() => ouvrirDossier(fiche.id)}>
            Dossier de l'événement
          </button>
        )}
        {actionsEnPlus && <Suspense fallback={null}>{actionsEnPlus}</Suspense>}
        <button type="button" onClick={() => void whatsapp()}>
          WhatsApp
        </button>
        <SelecteurOrientation
          type="fiche"
          valeur={docs.orientations.fiche}
          choisir={(o) => docs.choisirOrientation('fiche', o)}
          prefixe="orientation-fiche"
          compact={telephone}
        />
        <button type="button" onClick={() => docs.ouvrirApercuFiche(fiche)}>
          Aperçu
        </button>
        <button type="button" data-testid={`imprimer-${def.id}`} disabled={docs.enCours} onClick={() => void docs.imprimerFiche(fiche)}>
          Imprimer
        </button>
        {telephone ? (
          <button
            type="button"
            className="korval-bouton-principal"
            data-testid={`pdf-${def.id}`}
            onClick={() => docs.ouvrirApercuFiche(fiche)}
          >
            Exporter PDF
          </button>
        ) : (
          <button
            type="button"
            className="korval-bouton-principal"
            data-testid={`pdf-${def.id}`}
            disabled={docs.enCours}
            aria-busy={docs.enCours}
            onClick={() => void docs.exporterFiche(fiche)}
          >
            Exporter PDF
          </button>
        )}
      </div>
    </article>
  );
}
