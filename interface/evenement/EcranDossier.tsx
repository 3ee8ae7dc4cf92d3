// The event file screen: choose an event, see its quote, its linked lines and what it earned, and make its
// "Bilan de l'événement". Read-only: every line opens the record's own sheet for changes.
import { useEffect, useMemo, useState } from 'react';
import { cleTriDate } from '../data/formats/dates';
import { afficherMontant, DEVISE_PAR_DEFAUT } from '../data/formats/montants';
import type { Fiche } from '../data/modele/types';
import { module1, module2, module4, module5 } from '../data/modules/index';
import '../documents/documents.css';
import { fusionnerStructure } from '../data/profil/structure';
import { demanderFiche } from '../workspace/memoire';
import { BadgeExemple, BadgeStatut } from '../workspace/Badge';
import { utilisateurActif } from '../data/journal/journal';
import { ActionsEvenement } from '../facturation/ActionsEvenement';
import { refusEmission } from '../facturation/emission';
import { ListePieces } from '../facturation/ListePieces';
import { sourcePieces } from '../facturation/sourcePieces';
import { descriptionBilan, nomFichierBilan } from './bilan';
import { afficherPourcent, construireDossier, lignesSansEvenement, REGLE_ANNULEES, type DossierEvenement } from './rentabilite';
import { evenementChoisi, choisirEvenement } from './selection';
import { ChoixEvenement } from './ChoixEvenement';
import { ListeLignes } from './ListeLignes';
import { SortiesBilan } from './SortiesBilan';
import { useLectureModules, type ContexteLecture } from './useLectureModules';
// The indicator cards, tables and status badges are the workspace's; this screen may be the first to need them.
import '../workspace/espace.css';
import './evenement.css';

const TABLES = [module1.table, module2.table, module4.table, module5.table];

function Chiffre({ libelle, valeur, id, note }: { libelle: string; valeur: string; id?: string; note?: string }) {
  return (
    <div className="korval-indicateur">
      <span className="korval-indicateur-libelle">{libelle}</span>
      <strong className="korval-indicateur-valeur" data-testid={id}>
        {valeur}
      </strong>
      {note && <span className="korval-indicateur-libelle">{note}</span>}
    </div>
  );
}

export interface ProprietesDossier extends ContexteLecture {
  ouvrirModule(moduleId: string): void;
}

export function EcranDossier(c: ProprietesDossier) {
  const lecture = useLectureModules(TABLES, c);
  const [id, setId] = useState<string | null>(evenementChoisi);
  const [message, setMessage] = useState('');
  const devise = c.structure.devise || DEVISE_PAR_DEFAUT;
  const structure = useMemo(() => fusionnerStructure(c.structure), [c.structure]);
  useEffect(() => choisirEvenement(id), [id]);
  const collaborateur = c.tablesCollaborateur !== undefined;
  // The register of invoices is the owner's device's, staff devices read its copy, and training never touches it.
  const pieces = useMemo(
    () => sourcePieces({ collaborateur, formation: c.formation, recues: c.piecesCollaborateur }),
    [collaborateur, c.formation, c.piecesCollaborateur],
  );

  const tables = lecture.etat === 'pret' ? lecture.tables : null;
  const evenements = useMemo(
    () =>
      tables
        ? tables[module1.table]
            .map((e) => [cleTriDate(String(e.date_evenement ?? '')), e] as const)
            // Latest date first; sort keys are plain text, compared as such.
            .sort(([a], [b]) => (a < b ? 1 : a > b ? -1 : 0))
            .map(([, e]) => e)
        : [],
    [tables],
  );
  const tablesDossier = useMemo(
    () =>
      tables && {
        evenements: tables[module1.table],
        cuisine: tables[module2.table],
        missions: tables[module4.table],
        caisse: tables[module5.table],
      },
    [tables],
  );
  const evenement = evenements.find((e) => e.id === id) ?? null;
  const dossier = useMemo(
    () => (evenement && tablesDossier ? construireDossier(evenement, tablesDossier) : null),
    [evenement, tablesDossier],
  );
  const orphelines = useMemo(() => (tablesDossier ? lignesSansEvenement(tablesDossier) : 0), [tablesDossier]);

  const ouvrirFiche = (moduleId: string, f: Fiche) => {
    demanderFiche(moduleId, f.id);
    c.ouvrirModule(moduleId);
  };

  return (
    <section className="korval-ecran korval-dossier" data-testid="ecran-dossier">
      <h2 className="korval-ecran-titre">Dossier de l'événement</h2>
      <ChoixEvenement
        evenements={evenements}
        choisi={evenement}
        pret={tables !== null}
        choisir={(nouveau) => {
          setMessage('');
          setId(nouveau);
        }}
      />
      {tables && orphelines > 0 && (
        <p className="korval-message" data-testid="lignes-sans-evenement">
          Lignes rattachées à aucun événement : {orphelines}
        </p>
      )}
      {tables && !dossier && (
        <p className="korval-vide">
          {evenements.length === 0 ? 'Aucun événement enregistré.' : 'Choisissez un événement pour ouvrir son dossier.'}
        </p>
      )}
      {dossier && (
        <Dossier
          d={dossier}
          devise={devise}
          ouvrirFiche={ouvrirFiche}
          sorties={
            <>
              <SortiesBilan
                description={() => descriptionBilan(dossier, structure, devise)}
                nomFichier={() => nomFichierBilan(dossier.cle)}
                cleVisualiseur="bilan-evenement"
                setMessage={setMessage}
              />
              <ActionsEvenement
                evenement={dossier.evenement}
                lireLignes={() =>
                  Promise.resolve({ cuisine: tablesDossier!.cuisine, missions: tablesDossier!.missions, caisse: tablesDossier!.caisse })
                }
                structure={structure}
                devise={devise}
                emetteur={utilisateurActif(c.compte.identifiant)}
                pieces={pieces}
                classeBouton="korval-bouton"
                refusEmission={refusEmission({ collaborateur, formation: c.formation, role: c.compte.role })}
                setMessage={setMessage}
              />
            </>
          }
        />
      )}
      {message && (
        <p className="korval-message" role="status" data-testid="message-dossier">
          {message}
        </p>
      )}
      {pieces && <ListePieces source={pieces} structure={structure} setMessage={setMessage} />}
    </section>
  );
}

interface PropsDossier {
  d: DossierEvenement;
  devise: string;
  ouvrirFiche(moduleId: string, f: Fiche): void;
  sorties: React.ReactNode;
}

function Dossier({ d, devise, ouvrirFiche, sorties }: PropsDossier) {
  const m = (n: number | undefined) => (n === undefined ? '—' : afficherMontant(n, devise));
  const r = d.rentabilite;
  const e = d.evenement;
  const exclues = [
    d.annulees > 0 ? `${d.annulees} ligne${d.annulees > 1 ? 's' : ''} « Annulée »` : '',
    d.illisibles > 0 ? `${d.illisibles} ligne${d.illisibles > 1 ? 's' : ''} au montant illisible` : '',
  ].filter(Boolean);
  return (
    <>
      <header className="korval-dossier-entete">
        <button type="button" className="korval-lien" data-testid="dossier-ouvrir-evenement" onClick={() => ouvrirFiche('module1', e)}>
          {d.cle}
        </button>
        <span>
          {[String(e.type_evenement ?? ''), String(e.client_nom ?? ''), String(e.date_evenement ?? ''), String(e.lieu_reception ?? '')]
            .filter(Boolean)
            .join(' · ')}
        </span>
        <BadgeStatut valeur={e.statut} />
        {e.est_exemple === true && <BadgeExemple />}
      </header>
      {d.homonymes > 0 && (
        <p className="korval-alerte" role="note">
          {d.homonymes === 1 ? 'Un autre événement porte' : `${d.homonymes} autres événements portent`} le même numéro : les lignes
          rattachées à ce numéro leur sont communes.
        </p>
      )}

      <h3 className="korval-dossier-titre">Devis</h3>
      <div className="korval-indicateurs">
        <Chiffre
          libelle="Nombre de convives"
          valeur={d.devis.convives === undefined ? '—' : String(d.devis.convives)}
          id="dossier-convives"
        />
        <Chiffre libelle="Tarif par convive" valeur={m(d.devis.prixParConvive)} />
        <Chiffre libelle="Montant total devis" valeur={m(d.devis.total)} id="dossier-total-devis" />
        <Chiffre libelle="Acompte / total versé" valeur={m(d.devis.verse)} />
        <Chiffre libelle="Solde restant à payer" valeur={m(d.devis.reste)} />
      </div>

      {d.ecartPaiement && (
        <p className="korval-alerte" role="note" data-testid="dossier-ecart-paiement">
          {`Acompte saisi sur l'événement : ${afficherMontant(d.ecartPaiement.saisi, devise)} ; encaissements validés rattachés : ${afficherMontant(d.ecartPaiement.recus, devise)}. Alignez-le depuis la fiche de l'événement.`}
        </p>
      )}

      <h3 className="korval-dossier-titre">Rentabilité</h3>
      <div className="korval-indicateurs" data-testid="dossier-rentabilite">
        <Chiffre
          libelle="Recette devisée"
          valeur={m(r.recette)}
          id="dossier-recette"
          note={r.recette === undefined ? 'Devis sans montant total' : d.devis.annule ? 'Événement annulé' : undefined}
        />
        <Chiffre
          libelle="Coûts (cuisine + équipe + achats)"
          valeur={afficherMontant(r.couts, devise)}
          id="dossier-couts"
          note={`${afficherMontant(r.coutCuisine, devise)} + ${afficherMontant(r.coutEquipe, devise)} + ${afficherMontant(r.achats, devise)}`}
        />
        <Chiffre libelle="Marge brute" valeur={m(r.marge)} id="dossier-marge" note={afficherPourcent(r.margePourcent)} />
        <Chiffre libelle="Coût par convive" valeur={m(r.coutParConvive)} id="dossier-cout-convive" />
        <Chiffre libelle="Encaissé sur le devis" valeur={afficherMontant(r.encaisse, devise)} id="dossier-encaisse" />
        <Chiffre libelle="Reste à encaisser" valeur={m(r.resteAEncaisser)} id="dossier-reste" />
      </div>
      <p className="korval-regle" data-testid="dossier-regle">
        {REGLE_ANNULEES}
        {exclues.length > 0 && ` Exclues ici : ${exclues.join(', ')}.`}
      </p>

      <div className="korval-dossier-actions">{sorties}</div>

      <ListeLignes
        titre={`Cuisine — ${module2.nom}`}
        lignes={d.cuisine}
        devise={devise}
        moduleId="module2"
        ouvrir={ouvrirFiche}
        testid="dossier-cuisine"
      />
      <ListeLignes
        titre={`Missions — ${module4.nom}`}
        lignes={d.missions}
        devise={devise}
        moduleId="module4"
        ouvrir={ouvrirFiche}
        testid="dossier-missions"
      />
      <ListeLignes
        titre={`Caisse — ${module5.nom}`}
        lignes={d.caisse}
        devise={devise}
        moduleId="module5"
        ouvrir={ouvrirFiche}
        testid="dossier-caisse"
      />
      {d.parMode.length > 0 && (
        <>
          <h3 className="korval-dossier-titre">Caisse par mode de règlement</h3>
          <div className="korval-table-cadre">
            <table className="korval-table korval-dossier-modes">
              <thead>
                <tr>
                  <th>Mode de règlement</th>
                  <th className="korval-align-droite">Reçu</th>
                  <th className="korval-align-droite">Dépensé</th>
                </tr>
              </thead>
              <tbody>
                {d.parMode.map((p) => (
                  <tr key={p.mode}>
                    <td>{p.mode}</td>
                    <td className="korval-align-droite">{afficherMontant(p.recu, devise)}</td>
                    <td className="korval-align-droite">{afficherMontant(p.depense, devise)}</td>
                  </tr>
                ))}
              </tbody>
            </table>
          </div>
        </>
      )}
    </>
  );
}
