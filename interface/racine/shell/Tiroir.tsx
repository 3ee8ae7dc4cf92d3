import { useEffect, useLayoutEffect, useRef } from 'react';
import { Icone } from '../../kit/icone/Icone';
import type { SectionMenu } from './menus';

interface ProprietesTiroir {
  id: string;
  testid: string;
  libelle: string;
  sections: SectionMenu[];
  cote: 'gauche' | 'bas';
  fermer(): void;
}

/** A navigation panel over the page; the first entry takes the focus so the keyboard can walk it at once. */
export function Tiroir({ id, testid, libelle, sections, cote, fermer }: ProprietesTiroir) {
  const panneau = useRef<HTMLDivElement>(null);
  const voile = useRef<HTMLDivElement>(null);
  useLayoutEffect(() => {
    // The panel and its veil stop at the header and at the bottom bar: "Modules" and "Plus" stay pressable, so a
    // second press closes the drawer and "Plus" opens its own drawer over the modules one.
    const placer = () => {
      const entete = document.querySelector('.korval-entete')?.getBoundingClientRect();
      const barre = document.querySelector('.korval-barre-inferieure')?.getBoundingClientRect();
      const haut = `${Math.max(0, entete?.bottom ?? 0)}px`;
      const bas = `${Math.max(0, barre ? window.innerHeight - barre.top : 0)}px`;
      for (const el of [voile.current, panneau.current]) {
        if (!el) continue;
        el.style.bottom = bas;
        if (el === voile.current || cote === 'gauche') el.style.top = haut;
        else el.style.maxHeight = `min(80vh, calc(100vh - ${haut} - ${bas}))`;
      }
    };
    placer();
    window.addEventListener('resize', placer);
    window.addEventListener('scroll', placer, { passive: true });
    return () => {
      window.removeEventListener('resize', placer);
      window.removeEventListener('scroll', placer);
    };
  }, [cote]);
  useEffect(() => {
    // Keyboard users land in the panel and, when it closes, back on the control that opened it.
    const avant = document.activeElement instanceof HTMLElement ? document.activeElement : null;
    panneau.current?.querySelector<HTMLButtonElement>('button')?.focus();
    return () => {
      if (avant?.isConnected) avant.focus();
    };
  }, []);
  return (
    <>
      <div ref={voile} className="korval-voile" aria-hidden="true" onClick={fermer} />
      <div
        ref={panneau}
        id={id}
        className={`korval-tiroir korval-tiroir-${cote}`}
        role="dialog"
        aria-label={libelle}
        data-testid={testid}
        onKeyDown={(e) => {
          if (e.key === 'Escape') {
            e.stopPropagation();
            fermer();
          }
        }}
      >
        {sections.map((s) => (
          <section key={s.titre} className="korval-tiroir-section">
            <h2>{s.titre}</h2>
            <ul>
              {s.entrees.map((e) => (
                <li key={e.cle}>
                  <button
                    type="button"
                    className="korval-entree-menu"
                    aria-current={e.actif ? 'page' : undefined}
                    data-testid={e.testid}
                    onClick={e.action}
                  >
                    <Icone nom={e.icone} />
                    <span>{e.libelle}</span>
                  </button>
                </li>
              ))}
            </ul>
          </section>
        ))}
      </div>
    </>
  );
}
