import { describe, expect, it } from 'vitest';
import { hydrater } from '../documents/pdf/hydrater';
import { documentTitre, nomFichierTitre, type TitreOfficiel } from './titre';

const certificat: TitreOfficiel = {
  typeTitre: 'certificat',
  apprenant: 'Awa Koné',
  moduleNom: 'Événements & devis',
  note: 16,
  dateReussite: '04/03/2026',
  dateDelivrance: '04/03/2026',
  reference: 'CERT-FSV-MODULE1-0014',
};
const diplome: TitreOfficiel = {
  typeTitre: 'diplome',
  apprenant: 'Awa Koné',
  dateReussite: '05/03/2026',
  dateDelivrance: '05/03/2026',
  reference: 'DIPL-FSV-0042',
};

const textes = (v: unknown): string[] =>
  Array.isArray(v)
    ? v.flatMap(textes)
    : v && typeof v === 'object'
      ? Object.entries(v).flatMap(([k, x]) => (k === 'text' && typeof x === 'string' ? [x] : k === 'svg' ? [] : textes(x)))
      : [];

describe('training titles', () => {
  it('are named after their reference', () => {
    expect(nomFichierTitre(certificat)).toBe('Certificat-KORVAL-CERT-FSV-MODULE1-0014.pdf');
    expect(nomFichierTitre(diplome)).toBe('Diplome-KORVAL-DIPL-FSV-0042.pdf');
  });

  it('lay out an A4 page with the band, the texts, the table and a two-sided footer', () => {
    const doc = documentTitre(certificat);
    expect(doc.definition.pageMargins).toEqual([36, 32, 36, 40]);
    expect(doc.definition.content[0]).toMatchObject({
      canvas: [
        { w: 390, h: 8, color: '#1D3F91' },
        { x: 390, w: 133, h: 8, color: '#E8A808' },
      ],
      margin: [0, 0, 0, 16],
    });
    const t = textes(doc.definition.content);
    expect(t).toEqual(
      expect.arrayContaining([
        'Réf. : CERT-FSV-MODULE1-0014',
        'CERTIFICAT OFFICIEL DE RÉUSSITE DE MODULE',
        'Décerné à',
        'Awa Koné',
        "KORVAL certifie que Awa Koné a réussi avec succès le module « Événements & devis » de la formation officielle à l'utilisation de KORVAL Festivo Pro, avec la note vérifiée de 16/20 (seuil requis : 14/20).",
        'Module validé',
        'Événements & devis — Note 16/20',
        '04/03/2026 / 04/03/2026',
        'Fait à Brazzaville, le 04/03/2026',
        'POUR KORVAL',
        'Le Manager',
      ]),
    );
    const pied = (hydrater(doc).footer as (p: number, n: number) => { columns: { text: string }[] })(1, 1);
    expect(pied.columns[0].text).toMatch(/^KORVAL — [^·]+$/);
    expect(pied.columns[1].text).toBe('Réf. CERT-FSV-MODULE1-0014 · Page 1 / 1');
  });

  it('print a support contact only when the settings name one', () => {
    const pied = (doc: ReturnType<typeof documentTitre>) =>
      (hydrater(doc).footer as (p: number, n: number) => { columns: { text: string }[] })(1, 1).columns[0].text;
    const sans = documentTitre(certificat);
    expect(textes(sans.definition.content).some((x) => /WhatsApp|\+\d/.test(x))).toBe(false);
    const avec = documentTitre(certificat, undefined, '+242 06 123 45 67');
    expect(textes(avec.definition.content)).toContain('WhatsApp : +242 06 123 45 67');
    expect(pied(avec)).toMatch(/ · \+242 06 123 45 67$/);
  });

  it('print the diploma wording', () => {
    const t = textes(documentTitre(diplome).definition.content);
    expect(t).toEqual(
      expect.arrayContaining([
        'DIPLÔME OFFICIEL KORVAL DE FIN DE FORMATION',
        "KORVAL certifie que Awa Koné a complété et réussi avec succès l'ensemble des 5 modules de la formation officielle à l'utilisation de l'application métier KORVAL Festivo Pro (v1.0.1).",
        'Parcours validé',
        'Intégralité des 5 modules métier',
      ]),
    );
  });
});
