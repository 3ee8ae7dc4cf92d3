import { describe, expect, it } from 'vitest';
import { STRUCTURE_DEFAUT } from '../../data/profil/structure';
import type { AlignementCellule, AlignementH, DescriptionDocument } from '../modele';
import { pageImpression } from './pageImpression';

// Settings come from stored records (a restored backup, a package, a staff phone's change): a value outside the
// known ones must neither leave its attribute nor add a style of its own.
describe('attributs de la page d’impression', () => {
  const hostile = `left;background:url(//x)" onmouseover="alert(1)' x='`;
  const html = pageImpression({
    titre: 'Devis',
    dateDocument: '01/12/2026',
    structure: { ...STRUCTURE_DEFAUT, afficherLogo: true, logoDataUrl: `data:image/png;base64,AAAA" onerror="alert(1)` },
    entetes: ['A', 'B'],
    lignes: [['1', '2']],
    alignements: [hostile as AlignementH, 'center'],
    alignementsCellules: [[{ v: hostile, pad: 'compact' } as unknown as AlignementCellule, { h: 'right' }]],
    signable: false,
  } as DescriptionDocument);

  it('aucune valeur ne sort de son attribut', () => {
    expect(html).not.toMatch(/\son\w+=/);
    expect(html).not.toContain('background:url');
    expect(html).not.toMatch(/\sx='/);
  });

  it('une valeur inconnue retombe sur la valeur par défaut, les connues passent', () => {
    expect(html).toContain('<th style="text-align:left;vertical-align:middle;');
    expect(html).toContain('<td style="text-align:left;vertical-align:middle;padding:6px 9px">1</td>');
    expect(html).toContain('<td style="text-align:right;vertical-align:middle;');
    expect(html).toContain('<th style="text-align:center;');
  });
});

describe('blocs d’un document client sur la page d’impression', () => {
  const html = pageImpression({
    titre: 'Devis',
    dateDocument: '01/12/2026',
    structure: STRUCTURE_DEFAUT,
    entetes: ['A'],
    lignes: [['1']],
    signable: true,
    encadres: [{ titre: 'Client', lignes: ['Famille <Ngoma> & Fils'] }],
    sections: [{ titre: 'Conditions', lignes: ['Acompte "50 %" <b>'] }],
    accordClient: { titre: 'Bon pour accord', lignes: ['Date : ____'] },
  });

  it('montre les encadrés, les sections et l’accord du client, textes échappés', () => {
    expect(html).toContain('<div class="titre-encadre">Client</div><div>Famille &lt;Ngoma&gt; &amp; Fils</div>');
    expect(html).toContain('<h2>Conditions</h2><p>Acompte &quot;50 %&quot; &lt;b&gt;</p>');
    expect(html).toMatch(/<div class="accord">.*Bon pour accord.*Signature du client/s);
    expect(html.indexOf('class="accord"')).toBeLessThan(html.indexOf('class="signature"'));
  });
});
