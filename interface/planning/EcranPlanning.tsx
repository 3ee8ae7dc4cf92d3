// The planning calendar: a month or a week of events, kitchen preparations and missions, or on a phone the list of
// the month's busy days. Page Up / Page Down step through periods; every item opens its record's sheet.
import { useEffect, useMemo, useState, type KeyboardEvent } from 'react';
import { aujourdhui } from '../data/formats/dates';
import type { Fiche } from '../data/modele/types';
import { module1, module2, module4 } from '../data/modules/index';
import { demanderFiche } from '../workspace/memoire';
import { useLectureModules, type ContexteLecture } from '../evenement/useLectureModules';
import { lireDate } from '../evenement/lecture';
import { ecrirePeriode, lirePeriode, type VuePlanning } from './memoire';
import {
  ajouterJours,
  decalerMois,
  grilleMois,
  grilleSemaine,
  isoVersJJMMAAAA,
  joursAvecElements,
  libelleJour,
  MOIS,
  placer,
  planifier,
  type ElementPlanning,
} from './placement';
import { GrillePlanning, ListeJours, LigneElement } from './VuesPlanning';
import '../workspace/espace.css';
import '../evenement/evenement.css';
import './planning.css';

const TABLES = [module1.table, module2.table, module4.table];

function titrePeriode(vue: VuePlanning, jour: string, telephone: boolean): string {
  if (vue === 'mois' || telephone) {
    const t = `${MOIS[Number(jour.slice(5, 7)) - 1]} ${jour.slice(0, 4)}`;
    return t.charAt(0).toUpperCase() + t.slice(1);
  }
  const semaine = grilleSemaine(placer([]), jour, '');
  return `Semaine du ${isoVersJJMMAAAA(semaine[0].iso)} au ${isoVersJJMMAAAA(semaine[6].iso)}`;
}

export interface ProprietesPlanning extends ContexteLecture {
  telephone: boolean;
  ouvrirModule(moduleId: string): void;
}

export function EcranPlanning(c: ProprietesPlanning) {
  const telephone = c.telephone;
  const lecture = useLectureModules(TABLES, c);
  const isoAujourdhui = lireDate(aujourdhui()) ?? '2000-01-01';
  const [periode, setPeriode] = useState(() => lirePeriode(isoAujourdhui));
  useEffect(() => ecrirePeriode(periode), [periode]);
  const vue: VuePlanning = telephone ? 'mois' : periode.vue;
  const annee = Number(periode.jour.slice(0, 4));
  const mois = Number(periode.jour.slice(5, 7));

  const planning = useMemo(() => {
    if (lecture.etat !== 'pret') return null;
    const t = lecture.tables;
    return planifier({ evenements: t[module1.table], cuisine: t[module2.table], missions: t[module4.table] });
  }, [lecture]);

  const decaler = (n: number) =>
    setPeriode((p) => {
      if (vue === 'semaine') return { ...p, jour: ajouterJours(p.jour, 7 * n) };
      const m = decalerMois(Number(p.jour.slice(0, 4)), Number(p.jour.slice(5, 7)), n);
      return { ...p, jour: `${String(m.annee).padStart(4, '0')}-${String(m.mois).padStart(2, '0')}-01` };
    });

  const ouvrir = (e: ElementPlanning) => {
    demanderFiche(e.moduleId, (e.fiche as Fiche).id);
    c.ouvrirModule(e.moduleId);
  };

  const touche = (ev: KeyboardEvent<HTMLElement>) => {
    if (ev.key === 'PageUp' || ev.key === 'PageDown') {
      ev.preventDefault();
      decaler(ev.key === 'PageUp' ? -1 : 1);
    }
  };

  return (
    <section className="korval-ecran korval-planning" data-testid="ecran-planning" onKeyDown={touche}>
      <h2 className="korval-ecran-titre">Planning des événements</h2>
      <div className="korval-planning-barre" role="toolbar" aria-label="Période affichée">
        <button
          type="button"
          className="korval-bouton"
          aria-label={vue === 'semaine' ? 'Semaine précédente' : 'Mois précédent'}
          onClick={() => decaler(-1)}
        >
          ‹
        </button>
        <strong className="korval-planning-periode" data-testid="planning-periode" aria-live="polite">
          {titrePeriode(vue, periode.jour, telephone)}
        </strong>
        <button
          type="button"
          className="korval-bouton"
          aria-label={vue === 'semaine' ? 'Semaine suivante' : 'Mois suivant'}
          onClick={() => decaler(1)}
        >
          ›
        </button>
        <button type="button" className="korval-bouton" onClick={() => setPeriode((p) => ({ ...p, jour: isoAujourdhui }))}>
          Aujourd'hui
        </button>
        {!telephone && (
          <span className="korval-planning-vues" role="group" aria-label="Vue">
            {(['mois', 'semaine'] as const).map((v) => (
              <button
                key={v}
                type="button"
                className={vue === v ? 'korval-bouton korval-choix-actif' : 'korval-bouton'}
                aria-pressed={vue === v}
                data-testid={`planning-vue-${v}`}
                onClick={() => setPeriode((p) => ({ ...p, vue: v }))}
              >
                {v === 'mois' ? 'Mois' : 'Semaine'}
              </button>
            ))}
          </span>
        )}
      </div>
      <p className="korval-planning-legende">
        <span className="korval-genre korval-genre-evenement">Événement</span>
        <span className="korval-genre korval-genre-cuisine">Cuisine</span>
        <span className="korval-genre korval-genre-mission">Mission</span>
        <span>Couleur : statut · ⚠ deux événements ou plus le même jour</span>
      </p>

      {!planning ? (
        <p className="korval-message" aria-busy="true">
          Chargement…
        </p>
      ) : telephone ? (
        <ListeJours jours={joursAvecElements(planning, annee, mois, isoAujourdhui)} ouvrir={ouvrir} />
      ) : vue === 'mois' ? (
        <GrillePlanning
          semaines={grilleMois(planning, annee, mois, isoAujourdhui)}
          ouvrir={ouvrir}
          voirSemaine={(iso) => setPeriode({ vue: 'semaine', jour: iso })}
        />
      ) : (
        <GrillePlanning semaines={[grilleSemaine(planning, periode.jour, isoAujourdhui)]} ouvrir={ouvrir} semaine />
      )}

      {planning && planning.illisibles.length > 0 && (
        <details className="korval-planning-illisibles" data-testid="planning-illisibles">
          <summary>
            Date illisible : {planning.illisibles.length} fiche{planning.illisibles.length > 1 ? 's' : ''} hors calendrier
          </summary>
          <ul className="korval-planning-items">
            {planning.illisibles.map((e) => (
              <li key={`${e.moduleId}-${e.fiche.id}`}>
                <LigneElement e={e} ouvrir={ouvrir} suffixe={`date « ${e.dateBrute || 'vide'} »`} />
              </li>
            ))}
          </ul>
        </details>
      )}
      <p className="korval-message korval-planning-aide">
        Page précédente / Page suivante : changer de {vue === 'semaine' ? 'semaine' : 'mois'}. {libelleJour(isoAujourdhui)}.
      </p>
    </section>
  );
}
