// Real PDFs: the generator of the interface renders a list statement and a record sheet in Node, then poppler's
// pdftotext reads them back and pdftoppm draws a page kept for a human look (test-results/documents/).
import { execFileSync } from 'node:child_process';
import { mkdirSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { beforeAll, describe, expect, it } from 'vitest';
import { module1 } from '../../data/modules/index';
import { recalculer } from '../../data/modele/valeurs';
import { STRUCTURE_DEFAUT, type Structure } from '../../data/profil/structure';
import { descriptionFiche, descriptionListe, descriptionVierge, titreListe, type ContexteDocument } from '../gabarits';
import type { DescriptionDocument } from '../modele';
import { creerGenerateur, type Generateur, type MoteurPdf } from './generateur';
import { documentPdf } from './miseEnPage';

const ARTEFACTS = join(dirname(fileURLToPath(import.meta.url)), '../../../test-results/documents');
// A 2×2 red PNG, and a PNG header followed by nothing usable.
const PNG =
  'data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAIAAAACCAIAAAD91JpzAAAAFElEQVR4nGP4z8DAwMDAxMDAwMAAAA4ABF8Yb9kAAAAASUVORK5CYII=';
const PNG_CASSE = 'data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAAB';

const structure: Structure = {
  ...STRUCTURE_DEFAUT,
  nomOrganisme: 'Saveurs « Maison » & Fils',
  niveaux: ['Traiteur événementiel — Brazzaville'],
  signataireTitre: 'Me',
  signataireNom: 'Élodie Ngoma',
};

const ctx = (o: 'portrait' | 'landscape', s: Structure = structure): ContexteDocument => ({
  def: module1,
  structure: s,
  devise: 'FCFA',
  orientation: o,
  maintenant: new Date(2026, 11, 1),
});

const fiches = Array.from({ length: 20 }, (_, i) => ({
  ...recalculer(module1, { ...module1.exemples[i % 3], numero_evenement: `EVE-2026-${String(i + 1).padStart(3, '0')}` }),
  id: `f${i}`,
}));

let generateur: Generateur;

function lire(nom: string, base64: string): string {
  mkdirSync(ARTEFACTS, { recursive: true });
  const chemin = join(ARTEFACTS, `${nom}.pdf`);
  writeFileSync(chemin, Buffer.from(base64, 'base64'));
  return execFileSync('pdftotext', ['-layout', '-enc', 'UTF-8', chemin, '-'], { encoding: 'utf8' });
}

function dessiner(nom: string): void {
  execFileSync('pdftoppm', ['-png', '-r', '80', '-f', '1', '-l', '1', join(ARTEFACTS, `${nom}.pdf`), join(ARTEFACTS, nom)]);
}

function textes(d: DescriptionDocument): string {
  return [
    d.titre.toUpperCase(),
    d.structure.nomOrganisme,
    ...(d.structure.niveaux ?? []),
    d.structure.mentionsDroite,
    ...d.entetes,
    ...d.lignes.flat(),
    ...(d.ligneTotaux ?? []),
    'Fait à ·, le Réf. : Signature importée',
  ].join('');
}

beforeAll(async () => {
  const [moteur, vfs] = await Promise.all([import('pdfmake/build/pdfmake.js'), import('pdfmake/build/vfs_fonts.js')]);
  generateur = creerGenerateur(moteur.default as MoteurPdf, vfs.default);
}, 30_000);

describe('rendered documents', () => {
  it('list statement: title, headings, amounts with their digit-group spaces, totals and page numbers', async () => {
    const d = descriptionListe(ctx('portrait'), fiches, titreListe(module1, 'apercu'));
    const texte = lire('etat-module1-portrait', await generateur.rendre(documentPdf(d)));
    dessiner('etat-module1-portrait');
    expect(texte).toContain('ÉTAT — ÉVÉNEMENTS, DEVIS ET ACOMPTES');
    expect(texte).toContain('Saveurs « Maison » & Fils');
    expect(texte).toMatch(/N° dossier \/ devis\s+Type d'événement\s+Client ou entreprise/);
    expect(texte).toContain('3 000 000 FCFA');
    expect(texte).toContain('TOTAL (20)');
    expect(texte).toContain('A4 Portrait · Page 1 sur 2');
    expect(texte).toContain('A4 Portrait · Page 2 sur 2');
    expect(texte).toContain('Fait à Brazzaville, le 01/12/2026');
    expect(texte).toContain('Me Élodie Ngoma');
  }, 30_000);

  it('record sheet in landscape, with a logo and a signature that cannot be decoded: printed without the signature', async () => {
    const s = { ...structure, afficherLogo: true, logoDataUrl: PNG, apposerSignature: true, signatureDataUrl: PNG_CASSE };
    const d = descriptionFiche(ctx('landscape', s), fiches[0]);
    const texte = lire('fiche-module1-landscape', await generateur.rendreDescription(d));
    dessiner('fiche-module1-landscape');
    expect(texte).toContain('ÉVÉNEMENT / DEVIS');
    expect(texte).toContain('Réf. : EVE-2026-001');
    expect(texte).toMatch(/Rubrique\s+Information\s+Rubrique\s+Information/);
    expect(texte).toContain('Tarif par convive (FCFA)');
    expect(texte).toContain('15 000 FCFA');
    expect(texte).toContain('A4 Paysage · Page 1 sur 1');
    // The unusable signature leaves room for a handwritten one; the logo still prints.
    expect(texte).toContain('Signature et cachet');
    expect(texte).not.toContain('Signature importée');
    expect(execFileSync('pdfimages', ['-list', join(ARTEFACTS, 'fiche-module1-landscape.pdf')], { encoding: 'utf8' })).toMatch(
      /\n\s*1\s+0\s+image\s+2\s+2\s/,
    );
  }, 30_000);

  it('blank form: numbered rows, check boxes, no signature block', async () => {
    const d = descriptionVierge(ctx('landscape'));
    const texte = lire('vierge-module1-landscape', await generateur.rendre(documentPdf(d)));
    expect(texte).toContain('FICHE DE SAISIE VIERGE — ÉVÉNEMENTS, DEVIS ET ACOMPTES');
    expect(texte).toMatch(/10\s+\[\s*\]/);
    expect(texte).not.toContain('Signature et cachet');
  }, 30_000);

  it('every character the documents print has a glyph in the regular and bold faces', async () => {
    const vfs = (await import('pdfmake/build/vfs_fonts.js')).default;
    const fontkit = (await import('fontkit' as string)) as { create(b: Buffer): { hasGlyphForCodePoint(c: number): boolean } };
    const faces = ['Roboto-Regular.ttf', 'Roboto-Medium.ttf'].map((f) => fontkit.create(Buffer.from(vfs[f], 'base64')));
    const tout = [
      descriptionListe(ctx('landscape'), fiches, 'x'),
      descriptionFiche(ctx('portrait'), fiches[1]),
      descriptionVierge(ctx('portrait')),
    ]
      .map(textes)
      .join('');
    const manquants = [...new Set(tout)]
      .filter((c) => c.trim() !== '' || c === ' ')
      .filter((c) => faces.some((f) => !f.hasGlyphForCodePoint(c.codePointAt(0)!)));
    expect(manquants).toEqual([]);
  });
});
