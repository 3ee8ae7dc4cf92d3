// The A4 viewer: a full-window layer that draws the document page by page on a proportional sheet, with zoom,
// page navigation, orientation, and the print, save, share and open-externally actions of the workspace.
import { useEffect, useLayoutEffect, useRef, useState } from 'react';
import { usePiegeFocus } from '../../kit/accessibilite/usePiegeFocus';
import { typeHote } from '../../host/detection';
import { partagerFichier } from '../../host/partage';
import { rendrePagesPdfNatif } from '../../host/renduPdf';
import { GEOMETRIE, MOT_ORIENTATION, orientationDe, type DescriptionDocument, type Orientation } from '../modele';
import { nomFichierPartage, rendreDescription, TYPE_PDF } from '../sorties';
import { FeuilleA4 } from './FeuilleA4';
import { cadreZoome, nombrePages, pourcentage, zoomAjuste, zoomPas, type ModeZoom } from './pages';
import './visualiseur.css';

export interface VisualiseurProps {
  description: DescriptionDocument;
  typeDocument: 'fiche' | 'liste';
  moduleId: string;
  messageEspace: string;
  changerOrientation(o: Orientation): void;
  imprimer(): Promise<void>;
  enregistrer(ouvrirApres: boolean): Promise<void>;
  /** Only for one record: its summary goes to WhatsApp. */
  partagerResume?: () => Promise<void>;
  fermer(): void;
}

const RENDU_NATIF = 'Rendu interne du PDF officiel en cours…';

export function VisualiseurA4(p: VisualiseurProps) {
  const d = p.description;
  const o = orientationDe(d);
  const feuille = GEOMETRIE[o].feuillePx;
  const [zoom, setZoom] = useState(1);
  const [mode, setMode] = useState<ModeZoom>('width');
  const [pleinEcran, setPleinEcran] = useState(false);
  const [page, setPage] = useState(0);
  const [statut, setStatut] = useState('');
  const [natif, setNatif] = useState<{ base64: string; images: string[] } | null>(null);
  const [natifEnCours, setNatifEnCours] = useState(false);
  const [hauteurContenu, setHauteurContenu] = useState(feuille.hauteur);
  const scene = useRef<HTMLDivElement>(null);
  const contenu = useRef<HTMLDivElement>(null);
  const retour = useRef<HTMLButtonElement>(null);
  const boite = usePiegeFocus<HTMLDivElement>({ initial: retour });
  const fermer = useRef(p.fermer);
  fermer.current = p.fermer;

  const pages = natif ? natif.images.length : nombrePages(d.lignes.length, o);
  const pageCourante = Math.min(page, pages - 1);
  const hauteurPage = Math.max(feuille.hauteur, hauteurContenu);
  const titre = d.titre;

  // Escape closes the viewer and goes no further.
  useEffect(() => {
    const touche = (ev: KeyboardEvent) => {
      if (ev.key !== 'Escape') return;
      ev.preventDefault();
      ev.stopPropagation();
      fermer.current();
    };
    window.addEventListener('keydown', touche, true);
    return () => window.removeEventListener('keydown', touche, true);
  }, []);

  // Hosts that draw PDF pages natively show the official PDF itself; everywhere else the drawn sheet stays.
  useEffect(() => {
    if (typeHote() !== 'mobile') return;
    let actif = true;
    setNatif(null);
    setNatifEnCours(true);
    void (async () => {
      try {
        const base64 = await rendreDescription(d);
        const r = await rendrePagesPdfNatif(base64, o === 'landscape' ? 1400 : 1200);
        if (actif && r.ok && r.pages.length > 0) setNatif({ base64, images: r.pages });
      } catch {
        // The drawn sheet stays.
      } finally {
        if (actif) setNatifEnCours(false);
      }
    })();
    return () => {
      actif = false;
    };
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [o, titre, d.lignes.length]);

  useLayoutEffect(() => {
    const ajuster = () => {
      const h = contenu.current?.scrollHeight ?? feuille.hauteur;
      setHauteurContenu(h);
      const s = scene.current;
      if (!s) return;
      const hauteur = Math.max(feuille.hauteur, h);
      setZoom((z) =>
        zoomAjuste({
          mode,
          zoom: z,
          scene: { largeur: s.clientWidth, hauteur: s.clientHeight },
          largeurFeuille: feuille.largeur,
          hauteurPage: hauteur,
        }),
      );
    };
    ajuster();
    window.addEventListener('resize', ajuster);
    const observateur = typeof ResizeObserver === 'function' ? new ResizeObserver(ajuster) : null;
    if (scene.current) observateur?.observe(scene.current);
    if (contenu.current) observateur?.observe(contenu.current);
    return () => {
      window.removeEventListener('resize', ajuster);
      observateur?.disconnect();
    };
  }, [mode, pleinEcran, pageCourante, o, feuille.largeur, feuille.hauteur, natif, d]);

  const avecStatut = async (message: string, action: () => Promise<void>) => {
    setStatut(message);
    try {
      await action();
    } finally {
      setStatut('');
    }
  };

  const partager = async () => {
    if (p.partagerResume) return p.partagerResume();
    setStatut('Préparation du partage PDF…');
    try {
      const base64 = natif?.base64 ?? (await rendreDescription(d));
      const r = await partagerFichier(nomFichierPartage(p.moduleId, o), TYPE_PDF, base64, titre);
      setStatut(r.message);
    } catch {
      setStatut('Partage PDF impossible.');
    }
  };

  const cadre = cadreZoome(feuille.largeur, natif ? feuille.hauteur : hauteurPage, zoom);
  const ligneStatut = statut || p.messageEspace || (natifEnCours ? RENDU_NATIF : '');
  const actif = (v: boolean) => (v ? 'korval-choix-actif' : undefined);

  return (
    <div className={pleinEcran ? 'korval-visualiseur korval-plein-ecran' : 'korval-visualiseur'}>
      <div
        ref={boite}
        className="korval-visualiseur-boite"
        role="dialog"
        aria-modal="true"
        aria-label={`Visualiseur PDF A4 : ${titre}`}
        data-testid="visualiseur-a4-interne"
        data-pdf-source={natif ? 'native-pdfrenderer' : 'a4-proportionnel'}
      >
        <div className="korval-visualiseur-haut">
          <button ref={retour} type="button" aria-label="Retour à l'écran précédent" onClick={p.fermer}>
            Retour
          </button>
          <h2>{titre}</h2>
          <button type="button" aria-label="Fermer le visualiseur documentaire" onClick={p.fermer}>
            Fermer
          </button>
        </div>
        <div className="korval-visualiseur-zoom">
          <div role="group" aria-label="Orientation">
            {(['portrait', 'landscape'] as const).map((x) => (
              <button
                key={x}
                type="button"
                data-testid={`orientation-apercu-${x}`}
                aria-pressed={o === x}
                className={actif(o === x)}
                onClick={() => x !== o && p.changerOrientation(x)}
              >
                {MOT_ORIENTATION[x]}
              </button>
            ))}
          </div>
          <div role="group" aria-label="Zoom">
            <button
              type="button"
              aria-label="Zoom arrière"
              data-testid="doc-zoom-moins"
              onClick={() => (setMode('manual'), setZoom((z) => zoomPas(z, -1)))}
            >
              −
            </button>
            <span data-testid="doc-zoom-pct">{pourcentage(zoom)}</span>
            <button
              type="button"
              aria-label="Zoom avant"
              data-testid="doc-zoom-plus"
              onClick={() => (setMode('manual'), setZoom((z) => zoomPas(z, 1)))}
            >
              +
            </button>
            <button
              type="button"
              title="Ajuster à la largeur"
              data-testid="doc-zoom-fit"
              aria-pressed={mode === 'width'}
              className={actif(mode === 'width')}
              onClick={() => setMode('width')}
            >
              Largeur
            </button>
            <button
              type="button"
              title="Ajuster à la page entière"
              data-testid="doc-zoom-page"
              aria-pressed={mode === 'page'}
              className={actif(mode === 'page')}
              onClick={() => setMode('page')}
            >
              Page
            </button>
            <button type="button" data-testid="doc-plein-ecran" aria-pressed={pleinEcran} onClick={() => setPleinEcran((v) => !v)}>
              {pleinEcran ? 'Réduire' : 'Plein écran'}
            </button>
          </div>
          <div role="group" aria-label="Pages">
            <button type="button" data-testid="doc-page-prec" disabled={pageCourante === 0} onClick={() => setPage(pageCourante - 1)}>
              Préc.
            </button>
            <span data-testid="doc-page-ind">
              Page {pageCourante + 1} / {pages}
            </span>
            <button
              type="button"
              data-testid="doc-page-suiv"
              disabled={pageCourante >= pages - 1}
              onClick={() => setPage(pageCourante + 1)}
            >
              Suiv.
            </button>
          </div>
        </div>
        <div className="korval-visualiseur-scene" ref={scene}>
          <div className="korval-visualiseur-cadre" style={{ width: cadre.largeur, height: cadre.hauteur }}>
            <div style={{ transform: `scale(${zoom})`, transformOrigin: 'top left', width: feuille.largeur }}>
              {natif ? (
                <div
                  className="korval-feuille-a4"
                  data-testid="apercu-feuille-a4"
                  style={{ width: feuille.largeur, minHeight: feuille.hauteur }}
                >
                  <img
                    src={natif.images[pageCourante]}
                    alt={`Page PDF ${pageCourante + 1} sur ${pages} — ${titre}`}
                    style={{ width: '100%', display: 'block' }}
                  />
                </div>
              ) : (
                <FeuilleA4 ref={contenu} d={d} orientation={o} typeDocument={p.typeDocument} page={pageCourante} pages={pages} />
              )}
            </div>
          </div>
        </div>
        <div className="korval-visualiseur-bas">
          <p className="korval-visualiseur-statut" role="status" aria-live="polite">
            {ligneStatut}
          </p>
          <div className="korval-visualiseur-actions">
            <button
              type="button"
              data-testid="apercu-imprimer"
              onClick={() => void avecStatut(`Ouverture de la boîte d'impression A4 ${MOT_ORIENTATION[o]}…`, p.imprimer)}
            >
              Imprimer
            </button>
            <button
              type="button"
              className="korval-bouton-principal"
              data-testid="apercu-telecharger-pdf"
              onClick={() => void avecStatut(`Enregistrement du PDF A4 ${MOT_ORIENTATION[o]}…`, () => p.enregistrer(false))}
            >
              Enregistrer PDF
            </button>
            <button type="button" data-testid="apercu-partager" onClick={() => void partager()}>
              Partager
            </button>
            <button
              type="button"
              data-testid="apercu-ouvrir-externe"
              title="Ouvrir dans une application PDF externe (facultatif)"
              onClick={() => void p.enregistrer(true)}
            >
              Externe
            </button>
          </div>
        </div>
      </div>
    </div>
  );
}
