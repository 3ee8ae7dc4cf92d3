// The parts of the dashboard that answer "what must I do today, and how is the business going?", under the counts
// and module buttons. Read-only: every line opens the record's sheet or the event file, where changes are made.
import { useEffect, useMemo, useState } from 'react';
import { aujourdhui } from '../data/formats/dates';
import { afficherMontant, DEVISE_PAR_DEFAUT } from '../data/formats/montants';
import type { Fiche } from '../data/modele/types';
import { module3 } from '../data/modules/index';
import { fusionnerStructure } from '../data/profil/structure';
import { partagerWhatsApp } from '../host/partage';
import { lireDate, texte } from '../evenement/lecture';
import { SortiesBilan } from '../evenement/SortiesBilan';
import { useLectureModules, type ContexteLecture } from '../evenement/useLectureModules';
import { useDisposition } from '../kit/layout/useDisposition';
import { libelleJour } from '../planning/placement';
import { demanderFiche } from '../workspace/memoire';
import { descriptionBilanMensuel } from './bilanMensuel';
import { Graphique12Mois, Tableau12Mois } from './Graphique12Mois';
import { Repliable } from './Repliable';
import { parTranches } from '../kit/tranches';
import {
  alertesStock,
  aVenir,
  caisseDuMois,
  etapesDouzeMois,
  moisLong,
  messageRelance,
  recouvrement,
  type DouzeMois,
  type TablesTableau,
} from './regles';
import { TABLES_TABLEAU, tablesTableau } from './tables';
import '../workspace/espace.css';
import './tableau.css';

const NOM_GENRE = { evenement: 'Événement', cuisine: 'Cuisine', mission: 'Mission' } as const;

export interface ProprietesTableau extends ContexteLecture {
  ouvrirModule(moduleId: string): void;
  ouvrirDossier(evenementId: string): void;
  /** Changes whenever records may have changed (the dashboard stays open while samples load or staff saves arrive). */
  version: unknown;
  /** Tests move the page's clock; the dashboard reads the day once per render. */
  maintenant?: () => Date;
}

export function TableauDuJour(c: ProprietesTableau) {
  const lecture = useLectureModules(TABLES_TABLEAU, c, c.version);
  const telephone = useDisposition() === 'telephone';
  const [message, setMessage] = useState('');
  const devise = c.structure.devise || DEVISE_PAR_DEFAUT;
  const iso = lireDate(aujourdhui(c.maintenant?.())) ?? '2000-01-01';

  const tables = useMemo((): TablesTableau | null => (lecture.etat === 'pret' ? tablesTableau(lecture.tables) : null), [lecture]);

  const vues = useMemo(
    () =>
      tables && {
        aVenir: aVenir(tables, iso),
        recouvrement: recouvrement(tables.evenements),
        caisse: caisseDuMois(tables.caisse, iso.slice(0, 7)),
        alertes: alertesStock(tables.stocks),
      },
    [tables, iso],
  );

  // The twelve months build the event file of every event of the year: they come after the parts of the day, in
  // slices, so that the morning's list is there at once and the page never holds still while the chart is computed.
  const [douzeMois, setDouzeMois] = useState<DouzeMois | null>(null);
  useEffect(() => {
    if (!tables) return;
    const calcul = parTranches(etapesDouzeMois(tables, iso));
    void calcul.resultat.then(setDouzeMois);
    // Figures computed from older tables stay on screen until the new ones are ready, rather than blinking.
    return calcul.annuler;
  }, [tables, iso]);

  if (!vues) return <p className="korval-tableau-chargement">Chargement du tableau du jour…</p>;

  const ouvrirFiche = (moduleId: string, f: Fiche) => {
    demanderFiche(moduleId, f.id);
    c.ouvrirModule(moduleId);
  };
  const montant = (n: number) => afficherMontant(n, devise);
  const relancer = (e: Fiche, reste: number) =>
    void partagerWhatsApp(messageRelance(e, montant(reste), texte(c.structure.nomOrganisme)), texte(e.telephone_client)).then((r) =>
      setMessage(r.message),
    );

  return (
    <div className="korval-tableau" data-testid="tableau-du-jour">
      {message && (
        <p className="korval-message" role="status">
          {message}
        </p>
      )}

      <section className="korval-tableau-bloc" aria-labelledby="tableau-a-venir">
        <h3 id="tableau-a-venir">Les 7 prochains jours</h3>
        {vues.aVenir.length === 0 ? (
          <p className="korval-tableau-vide" data-testid="a-venir-vide">
            Rien de prévu ces 7 prochains jours.
          </p>
        ) : (
          <Repliable
            elements={vues.aVenir}
            testId="a-venir"
            rendu={(e, i) => {
              const jour = i === 0 || vues.aVenir[i - 1].iso !== e.iso ? e.iso : '';
              return (
                <li key={`${e.moduleId}-${String(e.fiche.id)}`}>
                  {jour && (
                    <span className="korval-tableau-jour">{jour === iso ? `Aujourd'hui — ${libelleJour(jour)}` : libelleJour(jour)}</span>
                  )}
                  <button
                    type="button"
                    className={`korval-tableau-ligne korval-genre-${e.genre}`}
                    onClick={() => (e.genre === 'evenement' ? c.ouvrirDossier(String(e.fiche.id)) : ouvrirFiche(e.moduleId, e.fiche))}
                  >
                    <span className="korval-tableau-genre">{NOM_GENRE[e.genre]}</span>
                    <span className="korval-tableau-titre">{[e.heure, e.titre].filter(Boolean).join(' · ') || '—'}</span>
                    {e.statut && <span className="korval-badge">{e.statut}</span>}
                  </button>
                </li>
              );
            }}
          />
        )}
      </section>

      <section className="korval-tableau-bloc" aria-labelledby="tableau-a-recouvrer">
        <h3 id="tableau-a-recouvrer">
          À encaisser : <span data-testid="total-a-recouvrer">{montant(vues.recouvrement.total)}</span>
        </h3>
        {vues.recouvrement.lignes.length === 0 ? (
          <p className="korval-tableau-vide">Aucun solde en attente sur les événements confirmés ou en préparation.</p>
        ) : (
          <Repliable
            elements={vues.recouvrement.lignes}
            testId="a-recouvrer"
            rendu={({ evenement: e, reste }) => (
              <li key={String(e.id)} className="korval-tableau-recouvrement">
                <button type="button" className="korval-tableau-ligne" onClick={() => c.ouvrirDossier(String(e.id))}>
                  <span className="korval-tableau-titre">
                    {[texte(e.date_evenement), texte(e.client_nom), texte(e.numero_evenement)].filter(Boolean).join(' · ')}
                  </span>
                  <strong className="korval-tableau-montant">{montant(reste)}</strong>
                </button>
                {texte(e.telephone_client) !== '' && (
                  <button type="button" className="korval-bouton" onClick={() => relancer(e, reste)}>
                    Relancer sur WhatsApp · {texte(e.telephone_client)}
                  </button>
                )}
              </li>
            )}
          />
        )}
        {vues.recouvrement.illisibles.length > 0 && (
          <p className="korval-regle">
            {vues.recouvrement.illisibles.length} événement(s) au solde illisible, hors total :{' '}
            {vues.recouvrement.illisibles.map((e) => texte(e.numero_evenement) || '—').join(', ')}.
          </p>
        )}
      </section>

      <section className="korval-tableau-bloc" aria-labelledby="tableau-caisse">
        <h3 id="tableau-caisse">Caisse de {moisLong(iso.slice(0, 7)).toLowerCase()}</h3>
        <div className="korval-indicateurs">
          <div className="korval-indicateur">
            <span className="korval-indicateur-libelle">Entrées</span>
            <strong className="korval-indicateur-valeur" data-testid="caisse-mois-entrees">
              {montant(vues.caisse.entrees)}
            </strong>
          </div>
          <div className="korval-indicateur">
            <span className="korval-indicateur-libelle">Sorties</span>
            <strong className="korval-indicateur-valeur" data-testid="caisse-mois-sorties">
              {montant(vues.caisse.sorties)}
            </strong>
          </div>
          <div className="korval-indicateur">
            <span className="korval-indicateur-libelle">Solde du mois</span>
            <strong className="korval-indicateur-valeur" data-testid="caisse-mois-solde">
              {montant(vues.caisse.solde)}
            </strong>
          </div>
        </div>
        {vues.caisse.parMode.length > 0 && (
          <div className="korval-table-cadre">
            <table className="korval-table" data-testid="caisse-mois-modes">
              <thead>
                <tr>
                  <th scope="col">Mode de règlement</th>
                  <th scope="col" className="korval-align-droite">
                    Entrées
                  </th>
                  <th scope="col" className="korval-align-droite">
                    Sorties
                  </th>
                </tr>
              </thead>
              <tbody>
                {vues.caisse.parMode.map((m) => (
                  <tr key={m.mode}>
                    <th scope="row">{m.mode}</th>
                    <td className="korval-align-droite">{montant(m.entrees)}</td>
                    <td className="korval-align-droite">{montant(m.sorties)}</td>
                  </tr>
                ))}
              </tbody>
            </table>
          </div>
        )}
        <p className="korval-regle">
          Les mouvements « Annulée » sont exclus.
          {vues.caisse.illisibles.length > 0 && ` ${vues.caisse.illisibles.length} mouvement(s) au montant illisible, hors totaux.`}
        </p>
      </section>

      <section className="korval-tableau-bloc" aria-labelledby="tableau-stock">
        <h3 id="tableau-stock">Alertes stock</h3>
        {vues.alertes.length === 0 ? (
          <p className="korval-tableau-vide">Aucun article sous son seuil d'alerte.</p>
        ) : (
          <Repliable
            elements={vues.alertes}
            testId="alertes-stock"
            rendu={(f) => (
              <li key={String(f.id)}>
                <button type="button" className="korval-tableau-ligne" onClick={() => ouvrirFiche(module3.id, f)}>
                  <span className="korval-tableau-titre">{texte(f.designation) || texte(f.reference_article) || '—'}</span>
                  <span className="korval-tableau-montant">
                    {texte(f.quantite_stock) || '0'} {texte(f.unite)} · seuil {texte(f.seuil_alerte) || '0'}
                  </span>
                  {texte(f.statut) && <span className="korval-badge">{texte(f.statut)}</span>}
                </button>
              </li>
            )}
          />
        )}
      </section>

      <section className="korval-tableau-bloc" aria-labelledby="tableau-12-mois">
        <h3 id="tableau-12-mois">Douze derniers mois</h3>
        {!douzeMois ? (
          <p className="korval-tableau-chargement" data-testid="douze-mois-calcul" aria-live="polite">
            Calcul des douze derniers mois…
          </p>
        ) : (
          <div data-testid="douze-mois">
            <Graphique12Mois mois={douzeMois.mois} devise={devise} etroit={telephone} />
            <details className="korval-tableau-details">
              <summary>Voir les chiffres mois par mois</summary>
              <Tableau12Mois mois={douzeMois.mois} devise={devise} />
            </details>
            {(douzeMois.sansTotal.length > 0 || douzeMois.sansDate.length > 0) && (
              <p className="korval-regle" data-testid="douze-mois-exclus">
                Hors totaux : {douzeMois.sansTotal.length} événement(s) sans montant total lisible, {douzeMois.sansDate.length} sans date
                lisible.
              </p>
            )}
            <div className="korval-dossier-actions">
              <SortiesBilan
                description={() => descriptionBilanMensuel(douzeMois, fusionnerStructure(c.structure), devise, c.maintenant?.())}
                nomFichier={() => `bilan-mensuel-${iso.slice(0, 7)}-${Date.now()}.pdf`}
                cleVisualiseur="bilan-mensuel"
                setMessage={setMessage}
              />
            </div>
          </div>
        )}
      </section>
    </div>
  );
}
