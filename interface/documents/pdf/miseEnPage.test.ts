import { describe, expect, it } from 'vitest';
import { STRUCTURE_DEFAUT } from '../../data/profil/structure';
import type { DescriptionDocument } from '../modele';
import { pageImpression } from '../impression/pageImpression';
import type { ReglesTableau } from './declaratif';
import { hydrater } from './hydrater';
import { decalageVertical, documentPdf, paddingPdf, taillePoliceTableau } from './miseEnPage';

const description = (o: Partial<DescriptionDocument> = {}): DescriptionDocument => ({
  titre: 'Événement / Devis',
  dateDocument: '01/12/2026',
  structure: { ...STRUCTURE_DEFAUT },
  entetes: ['A', 'B'],
  lignes: [
    ['1', '2'],
    ['3', '4'],
  ],
  signable: true,
  ...o,
});

type Noeud = Record<string, unknown>;
const contenu = (d: DescriptionDocument) => documentPdf(d).definition.content as Noeud[];
const tableDe = (d: DescriptionDocument) => contenu(d).find((b) => 'table' in b)!;
const texteProfond = (v: unknown): string => JSON.stringify(v);

describe('PDF page layout', () => {
  it.each([
    ['landscape', 9, 8],
    ['landscape', 7, 8.5],
    ['portrait', 6, 8.2],
    ['portrait', 5, 9],
  ] as const)('%s with %i columns prints at %f points', (o, n, taille) => {
    expect(taillePoliceTableau(o, n)).toBe(taille);
    const d = description({ orientation: o, entetes: Array(n).fill('x'), lignes: [] });
    expect(tableDe(d).fontSize).toBe(taille);
  });

  it('paddings by density, vertical offsets by alignment', () => {
    expect(paddingPdf('compact', 'landscape')).toEqual({ h: 3.5, v: 3 });
    expect(paddingPdf('compact', 'portrait')).toEqual({ h: 3.5, v: 3 });
    expect(paddingPdf('confort', 'portrait')).toEqual({ h: 7, v: 7.2 });
    expect(decalageVertical({ v: 'bottom', pad: 'confort' })).toEqual([8, 0]);
    expect(decalageVertical({ v: 'top', pad: 'compact' })).toEqual([0, 3]);
    expect(decalageVertical({ v: 'middle', pad: 'confort' })).toEqual([4, 4]);
    expect(decalageVertical({ v: 'middle', pad: 'normal' })).toEqual([0, 0]);
    const d = description({
      alignementsCellules: [[{ h: 'left', v: 'bottom', pad: 'confort' }, {}], []],
      alignements: ['right', 'center'],
    });
    const corps = (tableDe(d).table as { body: Noeud[][] }).body;
    expect(corps[1][0]).toMatchObject({ alignment: 'left', margin: [0, 8, 0, 0] });
    expect(corps[1][1]).toMatchObject({ alignment: 'center' });
    expect(corps[2][1]).toMatchObject({ alignment: 'center', fillColor: '#F8FAFC' });
    expect(corps[1][1].fillColor).toBeUndefined();
  });

  it('table rules: thick frame and heading line, darker frame colour', () => {
    const regles = tableDe(description()).layout as ReglesTableau;
    const table = (
      hydrater({
        definition: {
          ...documentPdf(description()).definition,
          content: [{ table: { body: [[], [], [], []], widths: ['*', '*'] }, layout: regles }],
        },
      }).content as Noeud[]
    )[0];
    const l = table.layout as Record<string, (i: number, n: unknown) => unknown>;
    const noeud = { table: { body: [[], [], [], []], widths: ['*', '*'] } };
    expect([0, 1, 2, 4].map((i) => l.hLineWidth(i, noeud))).toEqual([0.9, 0.9, 0.65, 0.9]);
    expect([0, 1, 2].map((i) => l.vLineWidth(i, noeud))).toEqual([0.9, 0.65, 0.9]);
    expect([0, 1, 4].map((i) => l.hLineColor(i, noeud))).toEqual(['#64748B', '#94A3B8', '#64748B']);
  });

  it('identity, signature and footer', () => {
    const sansLogo = description({ structure: { ...STRUCTURE_DEFAUT, afficherLogo: true, signataireTitre: 'Me', signataireNom: '' } });
    const identite = contenu(sansLogo)[1] as { columns: Noeud[] };
    expect(identite.columns[1]).toEqual({ width: 108, text: '' });
    const signature = contenu(sansLogo).at(-1)!;
    expect(signature.unbreakable).toBe(true);
    const pile = (signature.columns as Noeud[])[1].stack as Noeud[];
    expect(pile.map((b) => b.text)).toEqual(['Fait à Brazzaville, le 01/12/2026', 'Le Responsable', 'Signature et cachet', 'Me']);
    expect(texteProfond(contenu(description({ signable: false })))).not.toContain('Signature');
    const pied = hydrater(documentPdf(description({ orientation: 'landscape' }))).footer as (p: number, n: number) => Noeud;
    expect(pied(2, 3)).toMatchObject({ text: 'A4 Paysage · Page 2 sur 3', alignment: 'right', fontSize: 7.5 });
    // Blue over 74 % of the usable width, rounded to whole points.
    expect(texteProfond(contenu(description())[0])).toContain('"w":399');
  });
});

describe('print page', () => {
  it('escapes every text, keeps the alignments and closes with a single page line', () => {
    const html = pageImpression(
      description({
        orientation: 'landscape',
        titre: 'État <b>&',
        lignes: [['<script>alert(1)</script>', 'A & "B"']],
        alignementsCellules: [[{ h: 'left', v: 'top', pad: 'compact' }, {}]],
        alignements: ['right', 'right'],
        ligneTotaux: ['TOTAL (1)', '5 FCFA'],
        structure: { ...STRUCTURE_DEFAUT, afficherLogo: true, logoDataUrl: 'javascript:alert(1)' },
      }),
    );
    expect(html).toContain('<title>État &lt;b&gt;&amp;</title>');
    expect(html).toContain('&lt;script&gt;alert(1)&lt;/script&gt;');
    expect(html).toContain('A &amp; &quot;B&quot;');
    expect(html).not.toContain('javascript:');
    expect(html).toContain('@page { size: A4 landscape; margin: 10mm; }');
    expect(html).toContain('<td style="text-align:left;vertical-align:top;padding:6px 9px">');
    expect(html).toContain('<td style="text-align:right;vertical-align:middle;padding:10px 12px">A &amp;');
    expect(html).toContain('<tr class="totaux">');
    expect(html).toContain('A4 Paysage · Page 1 / 1');
    expect(html.match(/Page 1 \/ 1/g)).toHaveLength(1);
  });
});
