// Drawing of the planning: the month or week grid, the phone's day list, and one item.
import { JOURS_COURTS, libelleJour, type ElementPlanning, type JourGrille } from './placement';

const NOM_GENRE = { evenement: 'Événement', cuisine: 'Cuisine', mission: 'Mission' } as const;
/** A month cell shows this many items; the week view shows them all. */
const ITEMS_PAR_CASE = 4;

export function LigneElement({ e, ouvrir, suffixe }: { e: ElementPlanning; ouvrir(e: ElementPlanning): void; suffixe?: string }) {
  const texte = [e.heure, e.titre].filter(Boolean).join(' ');
  return (
    <button
      type="button"
      className={`korval-item korval-item-${e.couleur} korval-genre-${e.genre}${e.annule ? ' korval-item-annule' : ''}`}
      title={`${NOM_GENRE[e.genre]} · ${e.titre}${e.statut ? ` · ${e.statut}` : ''}`}
      onClick={() => ouvrir(e)}
    >
      <span className="korval-item-genre">{NOM_GENRE[e.genre]}</span> {texte || '—'}
      {e.statut && <span className="korval-item-statut"> · {e.statut}</span>}
      {suffixe && <span className="korval-item-statut"> · {suffixe}</span>}
    </button>
  );
}

function Drapeau({ j }: { j: JourGrille }) {
  if (!j.chargee) return null;
  return (
    <span className="korval-drapeau" title="Deux événements ou plus ce jour-là" data-testid="jour-charge">
      ⚠ Plusieurs événements
    </span>
  );
}

interface PropsGrille {
  semaines: JourGrille[][];
  ouvrir(e: ElementPlanning): void;
  voirSemaine?(iso: string): void;
  semaine?: boolean;
}

export function GrillePlanning({ semaines, ouvrir, voirSemaine, semaine = false }: PropsGrille) {
  return (
    <div
      className={semaine ? 'korval-grille-planning korval-grille-semaine' : 'korval-grille-planning'}
      role="grid"
      data-testid="planning-grille"
    >
      <div className="korval-grille-rangee korval-grille-entetes" role="row">
        {JOURS_COURTS.map((j) => (
          <span key={j} role="columnheader">
            {j}
          </span>
        ))}
      </div>
      {semaines.map((s) => (
        <div key={s[0].iso} className="korval-grille-rangee" role="row">
          {s.map((j) => {
            const visibles = semaine ? j.elements : j.elements.slice(0, ITEMS_PAR_CASE);
            const reste = j.elements.length - visibles.length;
            const classes = [
              'korval-case-jour',
              j.dansPeriode ? '' : 'korval-hors-periode',
              j.aujourdhui ? 'korval-aujourdhui' : '',
              j.chargee ? 'korval-jour-charge' : '',
            ]
              .filter(Boolean)
              .join(' ');
            return (
              <div key={j.iso} className={classes} role="gridcell" data-jour={j.iso} aria-current={j.aujourdhui ? 'date' : undefined}>
                <span className="korval-numero-jour">
                  {/* A reader hears the whole date, and then the cell's items, instead of a bare number. */}
                  {semaine ? (
                    libelleJour(j.iso)
                  ) : (
                    <>
                      <span aria-hidden="true">{j.jour}</span>
                      <span className="korval-lecteur-seul">{libelleJour(j.iso)}</span>
                    </>
                  )}
                  {j.aujourdhui && <span className="korval-marque-aujourdhui"> Aujourd'hui</span>}
                </span>
                <Drapeau j={j} />
                {visibles.map((e) => (
                  <LigneElement key={`${e.moduleId}-${e.fiche.id}`} e={e} ouvrir={ouvrir} />
                ))}
                {reste > 0 && voirSemaine && (
                  <button type="button" className="korval-plus-items" onClick={() => voirSemaine(j.iso)}>
                    + {reste} autre{reste > 1 ? 's' : ''}
                  </button>
                )}
              </div>
            );
          })}
        </div>
      ))}
    </div>
  );
}

export function ListeJours({ jours, ouvrir }: { jours: JourGrille[]; ouvrir(e: ElementPlanning): void }) {
  if (jours.length === 0) return <p className="korval-vide">Rien de prévu ce mois-ci.</p>;
  return (
    <ol className="korval-liste-jours" data-testid="planning-jours">
      {jours.map((j) => (
        <li
          key={j.iso}
          className={j.aujourdhui ? 'korval-aujourdhui' : undefined}
          data-jour={j.iso}
          aria-current={j.aujourdhui ? 'date' : undefined}
        >
          <h3>
            {libelleJour(j.iso)}
            {j.aujourdhui && <span className="korval-marque-aujourdhui"> Aujourd'hui</span>}
          </h3>
          <Drapeau j={j} />
          <ul className="korval-planning-items">
            {j.elements.map((e) => (
              <li key={`${e.moduleId}-${e.fiche.id}`}>
                <LigneElement e={e} ouvrir={ouvrir} />
              </li>
            ))}
          </ul>
        </li>
      ))}
    </ol>
  );
}
