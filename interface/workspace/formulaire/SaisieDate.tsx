// The business date input: a masked "JJ/MM/AAAA" box with its own inline check, and a calendar panel with month
// and year lists, ten-year jumps and a way out to the system's own picker.
import { useEffect, useRef, useState } from 'react';
import {
  aujourdhui,
  isoVersAffichage,
  masquerDate,
  MESSAGE_DATE_OBLIGATOIRE,
  segmentSousCurseur,
  verifierDateComplete,
  verifierDateProgressive,
} from '../../data/formats/dates';
import { Icone } from '../../kit/icone/Icone';
import { signalerCalendrier } from '../../kit/calendrier';
import { ANNEES, dateChoisie, decalerAnnees, grilleMois, JOURS_SEMAINE, MOIS, moisOuverture, type MoisAffiche } from './calendrier';

interface Props {
  id: string;
  testid: string;
  libelle: string;
  valeur: string;
  obligatoire: boolean;
  /** An error line shows for this field (its own message or the last save attempt's). */
  invalide: boolean;
  onChange(texte: string): void;
  /** The box's own message, '' when it has none: the field draws it under its hint. */
  onErreur(message: string): void;
  /** Id of that error line while it shows. */
  idErreur?: string;
}

function verifierSortie(texte: string, obligatoire: boolean): string {
  if (texte.trim() === '') return obligatoire ? MESSAGE_DATE_OBLIGATOIRE : '';
  const r = verifierDateComplete(texte);
  return r.ok ? '' : r.message;
}

export function SaisieDate(p: Props) {
  const [panneau, setPanneau] = useState<MoisAffiche | null>(null);
  const cadre = useRef<HTMLDivElement>(null);
  const boite = useRef<HTMLInputElement>(null);
  const systeme = useRef<HTMLInputElement>(null);
  const bouton = useRef<HTMLButtonElement>(null);
  const panneauRef = useRef<HTMLDivElement>(null);
  const dernierToucher = useRef(0);

  const definirErreur = (m: string) => {
    p.onErreur(m);
  };
  const saisir = (brut: string) => {
    const t = masquerDate(brut);
    p.onChange(t);
    const r = verifierDateProgressive(t, p.obligatoire);
    definirErreur(r.ok ? '' : r.message);
  };
  // A keyboard user who closes the panel from inside it goes back to its button, not to the top of the page.
  const fermerPanneau = () => {
    if (panneauRef.current?.contains(document.activeElement)) bouton.current?.focus();
    setPanneau(null);
  };
  const fixer = (texte: string) => {
    p.onChange(texte);
    definirErreur(verifierSortie(texte, p.obligatoire));
    fermerPanneau();
  };

  // While open, the panel tells the root (so back closes it first) and listens for the outside world.
  const ouvert = panneau !== null;
  useEffect(() => {
    if (!ouvert) return;
    signalerCalendrier(true);
    const fermer = () => setPanneau(null);
    const dehors = (ev: MouseEvent | TouchEvent) => {
      if (cadre.current && !cadre.current.contains(ev.target as Node)) fermer();
    };
    window.addEventListener('korval-back-cal', fermer);
    document.addEventListener('mousedown', dehors);
    document.addEventListener('touchstart', dehors);
    return () => {
      signalerCalendrier(false);
      window.removeEventListener('korval-back-cal', fermer);
      document.removeEventListener('mousedown', dehors);
      document.removeEventListener('touchstart', dehors);
    };
  }, [ouvert]);

  const selectionnerSegment = () => {
    const b = boite.current;
    if (!b) return;
    const s = segmentSousCurseur(b.selectionStart ?? 0);
    b.setSelectionRange(s.debut, Math.min(s.fin, b.value.length));
  };

  const valeurCourante = verifierDateComplete(p.valeur);
  const jourCourant = valeurCourante.ok && valeurCourante.iso ? valeurCourante.iso : '';
  return (
    <div
      className="korval-date"
      ref={cadre}
      onKeyDown={(ev) => {
        // Escape closes the panel and goes no further (the dialogs around must stay open).
        if (ev.key === 'Escape' && ouvert) {
          ev.stopPropagation();
          ev.preventDefault();
          fermerPanneau();
        }
      }}
    >
      <div className="korval-date-ligne">
        <input
          ref={boite}
          id={p.id}
          data-testid={p.testid}
          type="text"
          placeholder="JJ/MM/AAAA"
          maxLength={10}
          inputMode="numeric"
          autoComplete="off"
          aria-invalid={p.invalide}
          aria-describedby={p.idErreur}
          value={p.valeur}
          onChange={(ev) => saisir(ev.target.value)}
          onPaste={(ev) => {
            // The 10-character limit would cut " 20/11/2026 " or "20 / 11 / 2026" before the mask sees them: the
            // mask takes the whole pasted text first, and its result never passes ten characters.
            const b = ev.currentTarget;
            const colle = ev.clipboardData.getData('text');
            ev.preventDefault();
            saisir(b.value.slice(0, b.selectionStart ?? b.value.length) + colle + b.value.slice(b.selectionEnd ?? b.value.length));
          }}
          onBlur={() => definirErreur(verifierSortie(p.valeur, p.obligatoire))}
          onDoubleClick={selectionnerSegment}
          onTouchEnd={() => {
            const t = Date.now();
            if (t - dernierToucher.current <= 320) setTimeout(selectionnerSegment, 0);
            dernierToucher.current = t;
          }}
        />
        <button
          ref={bouton}
          type="button"
          className="korval-bouton-icone"
          title="Choisir dans le calendrier (sélection directe année / décennie)"
          aria-label={`Ouvrir le calendrier pour ${p.libelle}`}
          onClick={() => setPanneau(ouvert ? null : moisOuverture(p.valeur))}
        >
          <Icone nom="calendrier" />
        </button>
      </div>
      {panneau && (
        <div ref={panneauRef} className="korval-calendrier" role="dialog" aria-label={`Calendrier ${p.libelle}`}>
          <div className="korval-calendrier-nav">
            <button type="button" title="Reculer de 10 ans" onClick={() => setPanneau(decalerAnnees(panneau, -10))}>
              -10a
            </button>
            <select aria-label="Mois" value={panneau.mois} onChange={(ev) => setPanneau({ ...panneau, mois: Number(ev.target.value) })}>
              {MOIS.map((m, i) => (
                <option key={m} value={i}>
                  {m}
                </option>
              ))}
            </select>
            <select aria-label="Année" value={panneau.annee} onChange={(ev) => setPanneau({ ...panneau, annee: Number(ev.target.value) })}>
              {ANNEES.map((a) => (
                <option key={a} value={a}>
                  {a}
                </option>
              ))}
            </select>
            <button type="button" title="Avancer de 10 ans" onClick={() => setPanneau(decalerAnnees(panneau, 10))}>
              +10a
            </button>
          </div>
          <div className="korval-calendrier-grille">
            {JOURS_SEMAINE.map((j) => (
              <span key={j} className="korval-calendrier-jour-semaine">
                {j}
              </span>
            ))}
            {grilleMois(panneau).map((jour, i) =>
              jour === null ? (
                <span key={`v${i}`} />
              ) : (
                <button
                  key={jour}
                  type="button"
                  className={jourCourant !== '' && jourCourant === verifierIso(panneau, jour) ? 'korval-jour-courant' : undefined}
                  onClick={() => fixer(dateChoisie(panneau, jour))}
                >
                  {jour}
                </button>
              ),
            )}
          </div>
          <div className="korval-calendrier-pied">
            <button
              type="button"
              onClick={() => {
                p.onChange(aujourdhui());
                definirErreur('');
                fermerPanneau();
              }}
            >
              Aujourd'hui
            </button>
            <button type="button" title="Sélecteur système" onClick={() => ouvrirSysteme(systeme.current)}>
              Système
            </button>
            <button type="button" onClick={fermerPanneau}>
              Fermer
            </button>
            <input
              ref={systeme}
              type="date"
              className="korval-date-systeme"
              tabIndex={-1}
              aria-hidden="true"
              onChange={(ev) => ev.target.value && fixer(isoVersAffichage(ev.target.value))}
            />
          </div>
        </div>
      )}
    </div>
  );
}

const verifierIso = (m: MoisAffiche, jour: number) => {
  const r = verifierDateComplete(dateChoisie(m, jour));
  return r.ok ? r.iso : '';
};

function ouvrirSysteme(input: HTMLInputElement | null): void {
  if (!input) return;
  try {
    input.showPicker();
  } catch {
    input.focus();
    input.click();
  }
}
