// The twelve months as bars (revenue quoted, costs) with the margin as a line: a picture for the eye; the same figures
// follow as a table that a screen reader and the keyboard reach.
import { afficherMontant } from '../data/formats/montants';
import { moisCourt, moisLong, type Mois } from './regles';

const H = 220;
const BAS = 180;
const HAUT = 12;
const GAUCHE = 8;
const INITIALES = ['J', 'F', 'M', 'A', 'M', 'J', 'J', 'A', 'S', 'O', 'N', 'D'];

/** `etroit`: a phone's width, where the drawing keeps its text readable with a narrower frame and initials. */
export function Graphique12Mois({ mois, devise, etroit = false }: { mois: readonly Mois[]; devise: string; etroit?: boolean }) {
  const L = etroit ? 360 : 960;
  const max = Math.max(1, ...mois.flatMap((m) => [m.recette, m.couts, m.marge]));
  const min = Math.min(0, ...mois.map((m) => m.marge));
  const y = (v: number) => HAUT + ((max - v) / (max - min)) * (BAS - HAUT);
  const pas = (L - GAUCHE) / mois.length;
  const barre = pas * 0.32;
  const points = mois.map((m, i) => `${GAUCHE + i * pas + pas / 2},${y(m.marge)}`).join(' ');
  const total = mois.reduce((s, m) => s + m.marge, 0);
  return (
    <figure className="korval-graphique" data-testid="graphique-12-mois">
      <svg
        viewBox={`0 0 ${L} ${H}`}
        role="img"
        aria-label={`Recette, coûts et marge brute sur douze mois ; marge totale ${afficherMontant(total, devise)}. Détail dans le tableau qui suit.`}
      >
        <line className="korval-graphique-axe" x1={GAUCHE} x2={L} y1={y(0)} y2={y(0)} />
        {mois.map((m, i) => {
          const x = GAUCHE + i * pas + pas / 2;
          return (
            <g key={m.mois}>
              <rect
                className="korval-graphique-recette"
                x={x - barre - 1}
                y={y(Math.max(0, m.recette))}
                width={barre}
                height={Math.max(0, y(0) - y(m.recette))}
              />
              <rect
                className="korval-graphique-couts"
                x={x + 1}
                y={y(Math.max(0, m.couts))}
                width={barre}
                height={Math.max(0, y(0) - y(m.couts))}
              />
              <text className="korval-graphique-mois" x={x} y={H - 22} textAnchor="middle">
                {etroit ? INITIALES[Number(m.mois.slice(5, 7)) - 1] : moisCourt(m.mois).replace(/ \d{4}$/, '')}
              </text>
              {(i === 0 || m.mois.endsWith('-01')) && (
                <text className="korval-graphique-mois" x={x} y={H - 4} textAnchor="middle">
                  {m.mois.slice(0, 4)}
                </text>
              )}
            </g>
          );
        })}
        <polyline className="korval-graphique-marge" points={points} />
        {mois.map((m, i) => (
          <circle key={m.mois} className="korval-graphique-point" cx={GAUCHE + i * pas + pas / 2} cy={y(m.marge)} r={3.5} />
        ))}
      </svg>
      <figcaption className="korval-graphique-legende" aria-hidden="true">
        <span className="korval-legende-recette">Recette devisée</span>
        <span className="korval-legende-couts">Coûts</span>
        <span className="korval-legende-marge">Marge brute</span>
      </figcaption>
    </figure>
  );
}

export function Tableau12Mois({ mois, devise }: { mois: readonly Mois[]; devise: string }) {
  return (
    <div className="korval-table-cadre" tabIndex={0} role="region" aria-label="Chiffres des douze derniers mois">
      <table className="korval-table" data-testid="tableau-12-mois">
        <caption className="korval-visuellement-cache">Recette devisée, coûts et marge brute par mois</caption>
        <thead>
          <tr>
            <th scope="col">Mois</th>
            <th scope="col" className="korval-align-droite">
              Événements
            </th>
            <th scope="col" className="korval-align-droite">
              Recette devisée
            </th>
            <th scope="col" className="korval-align-droite">
              Coûts
            </th>
            <th scope="col" className="korval-align-droite">
              Marge brute
            </th>
          </tr>
        </thead>
        <tbody>
          {mois.map((m) => (
            <tr key={m.mois}>
              <th scope="row">{moisLong(m.mois)}</th>
              <td className="korval-align-droite">{m.evenements}</td>
              <td className="korval-align-droite">{afficherMontant(m.recette, devise)}</td>
              <td className="korval-align-droite">{afficherMontant(m.couts, devise)}</td>
              <td className="korval-align-droite">{afficherMontant(m.marge, devise)}</td>
            </tr>
          ))}
        </tbody>
      </table>
    </div>
  );
}
