// One page of a document drawn as a proportional A4 sheet: band, identity header, title, subtitle, the page's
// rows under the repeated headings, and on the last page the totals and the signature block.
import { forwardRef, type CSSProperties } from 'react';
import {
  FORMAT_DOCUMENT,
  GEOMETRIE,
  NOM_ORIENTATION,
  estImageEmbarquable,
  fonctionSignataire,
  imagesAAfficher,
  ligneFaitA,
  nomSignataire,
  paddingEcran,
  type AlignementCellule,
  type DescriptionDocument,
  type Orientation,
} from '../modele';
import { lignesDePage, LIGNES_PAR_PAGE } from './pages';

interface Props {
  d: DescriptionDocument;
  orientation: Orientation;
  typeDocument: 'fiche' | 'liste';
  page: number;
  pages: number;
}

const DIMENSIONS: Record<Orientation, string> = { portrait: '210 × 297 mm', landscape: '297 × 210 mm' };

export const FeuilleA4 = forwardRef<HTMLDivElement, Props>(function FeuilleA4({ d, orientation, typeDocument, page, pages }, ref) {
  const g = GEOMETRIE[orientation];
  const s = d.structure;
  const { logo, signature, cachet } = imagesAAfficher(s);
  const derniere = page === pages - 1;
  const debut = page * LIGNES_PAR_PAGE[orientation];
  const lignes = lignesDePage(d.lignes, page, orientation);
  const niveaux = Array.isArray(s.niveaux) ? s.niveaux.filter((n) => String(n).trim() !== '') : [];
  const style = (c: number, a: AlignementCellule | undefined, enPlus: CSSProperties = {}): CSSProperties => ({
    textAlign: a?.h ?? d.alignements?.[c] ?? 'left',
    verticalAlign: a?.v ?? 'middle',
    padding: paddingEcran(a?.pad ?? d.densiteTableau),
    ...enPlus,
  });
  const libelle = (c: number): CSSProperties =>
    typeDocument === 'fiche' && (c === 0 || c === 2) ? { fontWeight: 700, background: '#F8FAFC' } : {};
  const nom = nomSignataire(s);
  const totaux = derniere && d.ligneTotaux && d.ligneTotaux.some((t) => t !== '') ? d.ligneTotaux : null;

  return (
    <div
      ref={ref}
      className="korval-feuille-a4"
      data-testid="apercu-feuille-a4"
      style={{ width: g.feuillePx.largeur, minHeight: g.feuillePx.hauteur }}
    >
      <div className="korval-a4-bandeau" />
      <header className="korval-a4-entete">
        <div>
          <div className="korval-a4-organisme">{s.nomOrganisme}</div>
          {niveaux.map((n, i) => (
            <div key={i} className="korval-a4-niveau">
              {n}
            </div>
          ))}
        </div>
        <div className="korval-a4-logo">{estImageEmbarquable(logo) && <img src={logo} alt="Logo" />}</div>
        <div className="korval-a4-mentions">
          {String(s.mentionsDroite ?? '').trim() !== '' && <div>{s.mentionsDroite}</div>}
          {d.reference && <div>Réf. : {d.reference}</div>}
          <div>Date : {d.dateDocument}</div>
          <div>Format : {FORMAT_DOCUMENT[orientation]}</div>
        </div>
      </header>
      <h2 className="korval-a4-titre">{d.titre.toLocaleUpperCase('fr-FR')}</h2>
      <p className="korval-a4-sous-titre">
        Format {NOM_ORIENTATION[orientation]} ({DIMENSIONS[orientation]}){d.entetes.length > 0 ? ` · ${d.entetes.length} colonnes` : ''}
      </p>
      {page === 0 && d.encadres && d.encadres.length > 0 && (
        <div className="korval-a4-encadres">
          {d.encadres.map((e, i) => (
            <div key={i} className="korval-a4-encadre">
              <div className="korval-a4-encadre-titre">{e.titre}</div>
              {e.lignes.map((l, j) => (
                <div key={j}>{l}</div>
              ))}
            </div>
          ))}
        </div>
      )}
      {d.entetes.length > 0 && (
        <table className="korval-a4-table">
          <thead>
            <tr>
              {d.entetes.map((t, c) => (
                <th key={c} style={style(c, d.alignementsEntetes?.[c])}>
                  {t}
                </th>
              ))}
            </tr>
          </thead>
          <tbody>
            {lignes.map((ligne, r) => (
              <tr key={debut + r}>
                {d.entetes.map((_, c) => (
                  <td key={c} style={style(c, d.alignementsCellules?.[debut + r]?.[c], libelle(c))}>
                    {ligne[c] ?? ''}
                  </td>
                ))}
              </tr>
            ))}
            {totaux && (
              <tr className="korval-a4-totaux">
                {d.entetes.map((_, c) => (
                  <td
                    key={c}
                    style={{ textAlign: d.alignements?.[c] ?? (c === 0 ? 'left' : 'right'), padding: paddingEcran(d.densiteTableau) }}
                  >
                    {totaux[c] ?? ''}
                  </td>
                ))}
              </tr>
            )}
          </tbody>
        </table>
      )}
      {derniere &&
        d.sections?.map((e, i) => (
          <section key={i} className="korval-a4-section">
            <h3>{e.titre}</h3>
            {e.lignes.map((l, j) => (
              <p key={j}>{l}</p>
            ))}
          </section>
        ))}
      {derniere && (
        <div className="korval-a4-signatures">
          {d.accordClient && (
            <div className="korval-a4-accord">
              <div className="korval-a4-fonction">{d.accordClient.titre}</div>
              {d.accordClient.lignes.map((l, j) => (
                <div key={j} className="korval-a4-fait">
                  {l}
                </div>
              ))}
              <div className="korval-a4-manuscrit">Signature du client</div>
            </div>
          )}
          <div className="korval-a4-signature">
            <div className="korval-a4-fait">{ligneFaitA(s, d.dateDocument)}</div>
            <div className="korval-a4-fonction">{fonctionSignataire(s)}</div>
            {signature || cachet ? (
              <>
                <div className="korval-a4-images">
                  {estImageEmbarquable(signature) && <img className="korval-a4-sig" src={signature} alt="Signature" />}
                  {estImageEmbarquable(cachet) && <img className="korval-a4-cachet" src={cachet} alt="Cachet" />}
                </div>
                <div className="korval-a4-importee">Signature importée</div>
              </>
            ) : (
              <div className="korval-a4-manuscrit">Signature et cachet</div>
            )}
            {nom !== '' && <div className="korval-a4-nom">{nom}</div>}
          </div>
        </div>
      )}
      <footer className="korval-a4-pied">
        <span>{s.nomOrganisme}</span>
        <strong>
          {FORMAT_DOCUMENT[orientation]} · Page {page + 1} / {pages}
        </strong>
      </footer>
    </div>
  );
});
