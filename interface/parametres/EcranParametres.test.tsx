import { renderToStaticMarkup } from 'react-dom/server';
import { describe, expect, it } from 'vitest';
import { defautsAffichage } from './affichageFormulaires';
import { fusionnerStructure } from '../data/profil/structure';
import { EcranParametres, type ProprietesParametres } from './EcranParametres';

function rendre(disposition: 'telephone' | 'bureau', structure = fusionnerStructure(undefined)): string {
  const rien = () => undefined;
  const c: ProprietesParametres = {
    telephone: disposition === 'telephone',
    structure,
    compte: { identifiant: 'awa' },
    affichage: defautsAffichage(disposition === 'telephone'),
    reglerAffichage: rien,
    modifierStructure: rien,
    enregistrerStructure: async () => '',
    recompter: async () => undefined,
    sauvegardeOuverte: false,
    basculerSauvegarde: rien,
  };
  return renderToStaticMarkup(<EcranParametres {...c} />);
}

const textes = (html: string) => html.replace(/<[^>]+>/g, '|');

describe('settings screen per layout', () => {
  it.each([
    {
      disposition: 'telephone' as const,
      present: [
        '|Identité|',
        '|Visuels A4|',
        '|Orientation|',
        '|Affichage|',
        'Hauteur (40 dp)',
        'Écart libellé (2 dp)',
        'Rétablir par défaut (40 dp / 2 dp)',
        'Saisie 40 dp / 2 dp — compacte et confortable',
      ],
      absent: ['Hauteur (40 px)', 'Rétablir les valeurs par défaut'],
    },
    {
      disposition: 'bureau' as const,
      present: [
        'Hauteur (44 px)',
        'Écart libellé (8 px)',
        'Rétablir les valeurs par défaut',
        'Saisie confortable 16 px — hauteur et espacement appliqués',
      ],
      absent: ['Sections des paramètres', 'dp'],
    },
  ])('$disposition', ({ disposition, present, absent }) => {
    const html = rendre(disposition);
    const t = textes(html) + html;
    for (const attendu of present) expect(t).toContain(attendu);
    for (const exclu of absent) expect(t).not.toContain(exclu);
  });

  it('offers every country as "{nom} ({indicatif} — {devise})" and previews only stored pictures', () => {
    const html = rendre('bureau', { ...fusionnerStructure(undefined), cachetDataUrl: 'data:image/png;base64,AA==' });
    expect(html).toContain('République démocratique du Congo (+243 — CDF)');
    expect(html).toContain('Côte d&#x27;Ivoire (+225 — FCFA)');
    expect(html).toContain('alt="Aperçu cachet"');
    expect(html).not.toContain('alt="Aperçu logo"');
    for (const id of ['param-nom-org', 'btn-sauver-structure', 'message-parametres', 'slider-hauteur-champs', 'slider-espacement-libelle'])
      expect(html).toContain(`data-testid="${id}"`);
  });
});
