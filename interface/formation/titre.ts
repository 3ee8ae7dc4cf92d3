// A training title (module certificate or end-of-training diploma): its data, its texts and its A4 PDF description.
// The preview dialog and the PDF read the same texts so they can never say two different things.
import { PRODUIT } from '../data/produit';
import { bandeau, doubleFilet, POLICE_DOCUMENT } from '../documents/pdf/miseEnPage';
import type { Bloc, DocumentPdf, ReglesTableau } from '../documents/pdf/declaratif';
import { COULEURS } from '../documents/modele';
import { IDENTITE_APPLICATION, MARQUE, type IdentiteMarque } from '../host/marque';
import { SVG_CACHET_MARQUE, SVG_LOGO_MARQUE, SVG_SIGNATURE_MARQUE } from '../host/marqueImages';

export interface TitreOfficiel {
  typeTitre: 'certificat' | 'diplome';
  apprenant: string;
  moduleNom?: string;
  note?: number;
  dateReussite: string;
  dateDelivrance: string;
  reference: string;
}

const APPLICATION = `${IDENTITE_APPLICATION.nom} (v${IDENTITE_APPLICATION.version})`;

export const nomFichierTitre = (t: Pick<TitreOfficiel, 'typeTitre' | 'reference'>) =>
  `${t.typeTitre === 'certificat' ? 'Certificat' : 'Diplome'}-KORVAL-${t.reference}.pdf`;

export const enTeteDialogueTitre = (t: Pick<TitreOfficiel, 'typeTitre'>) =>
  t.typeTitre === 'certificat' ? 'Certificat de réussite KORVAL' : 'Diplôme officiel KORVAL';

export const intituleTitre = (t: Pick<TitreOfficiel, 'typeTitre'>) =>
  t.typeTitre === 'certificat' ? 'CERTIFICAT OFFICIEL DE RÉUSSITE DE MODULE' : 'DIPLÔME OFFICIEL KORVAL DE FIN DE FORMATION';

/** The sentence of the on-screen preview (shorter than the document's). */
export const phraseApercu = (t: TitreOfficiel) =>
  t.typeTitre === 'certificat'
    ? `KORVAL certifie que ${t.apprenant} a réussi le module « ${t.moduleNom ?? ''} » de ${PRODUIT.nom} avec la note vérifiée de ${t.note ?? 0}/20.`
    : `KORVAL certifie que ${t.apprenant} a réussi l'intégralité des 5 modules de formation à l'utilisation de ${PRODUIT.nom}.`;

export const corpsDocument = (t: TitreOfficiel) =>
  t.typeTitre === 'certificat'
    ? `KORVAL certifie que ${t.apprenant} a réussi avec succès le module « ${t.moduleNom ?? ''} » de la formation officielle à l'utilisation de ${PRODUIT.nom}, avec la note vérifiée de ${t.note ?? 0}/20 (seuil requis : 14/20).`
    : `KORVAL certifie que ${t.apprenant} a complété et réussi avec succès l'ensemble des 5 modules de la formation officielle à l'utilisation de l'application métier ${APPLICATION}.`;

export function lignesTableauTitre(t: TitreOfficiel): [string, string][] {
  return [
    ['Application métier', APPLICATION],
    t.typeTitre === 'certificat'
      ? ['Module validé', `${t.moduleNom ?? ''} — Note ${t.note ?? 0}/20`]
      : ['Parcours validé', 'Intégralité des 5 modules métier'],
    ['Date de réussite / Date de délivrance', `${t.dateReussite} / ${t.dateDelivrance}`],
  ];
}

export const ligneFaitABrazzaville = (t: TitreOfficiel, m: IdentiteMarque = MARQUE) => `Fait à ${m.ville}, le ${t.dateDelivrance}`;

const LARGEUR_UTILE = 523;
const GRIS_SLOGAN = '#475569';

/** A vector drawing at most `fit` points large; wrapped so that a column's width never resizes the drawing. */
const dessin = (svg: string, fit: [number, number], largeur: number | 'auto'): Bloc => ({
  width: largeur,
  stack: [{ svg, fit, alignment: 'center' }],
});

function entete(t: TitreOfficiel, m: IdentiteMarque, assistance: string | null): Bloc {
  return {
    columns: [
      {
        width: '*',
        stack: [
          { text: m.nom, bold: true, fontSize: 16, color: COULEURS.bleu },
          { text: m.slogan, italics: true, fontSize: 8.5, color: GRIS_SLOGAN },
          ...(assistance ? [{ text: `WhatsApp : ${assistance}`, fontSize: 8.5, color: COULEURS.mentions, margin: [0, 3, 0, 0] }] : []),
        ],
      },
      dessin(SVG_LOGO_MARQUE, [120, 60], 130),
      {
        width: '*',
        alignment: 'right',
        stack: [
          { text: `Réf. : ${t.reference}`, bold: true, fontSize: 9 },
          { text: `Réussite : ${t.dateReussite}`, fontSize: 8.5, color: COULEURS.mentions },
          { text: `Délivré le : ${t.dateDelivrance}`, fontSize: 8.5, color: COULEURS.mentions },
        ],
      },
    ],
    margin: [0, 0, 0, 14],
  };
}

function tableau(t: TitreOfficiel): Bloc {
  const regles: ReglesTableau = {
    korval: 'tableau',
    epaisseurForte: 0.75,
    epaisseurFine: 0.75,
    couleurCadre: COULEURS.trait,
    couleurTrait: COULEURS.trait,
    lignesEntete: 0,
    padH: 8,
    padV: 6,
  };
  return {
    table: {
      widths: ['*', '*'],
      body: lignesTableauTitre(t).map(([libelle, valeur]) => [{ text: libelle, bold: true, fillColor: COULEURS.zebre }, { text: valeur }]),
    },
    layout: regles,
    margin: [24, 0, 24, 28],
  };
}

function signature(t: TitreOfficiel, m: IdentiteMarque): Bloc {
  return {
    unbreakable: true,
    columns: [
      { width: '*', text: '' },
      {
        width: 270,
        alignment: 'center',
        stack: [
          { text: ligneFaitABrazzaville(t, m), fontSize: 9, color: COULEURS.faitA },
          { text: `POUR ${m.nom}`, bold: true, fontSize: 8.5, color: COULEURS.bleu },
          { text: m.titreResponsable, bold: true, fontSize: 12 },
          {
            columns: [
              { width: '*', text: '' },
              dessin(SVG_SIGNATURE_MARQUE, [118, 76], 118),
              dessin(SVG_CACHET_MARQUE, [94, 94], 94),
              { width: '*', text: '' },
            ],
            columnGap: 10,
          },
          { canvas: [{ type: 'line', x1: 20, y1: 0.6, x2: 250, y2: 0.6, lineWidth: 1.2, lineColor: COULEURS.or }] },
          { text: m.nomResponsable, bold: true, fontSize: 11.5, color: COULEURS.bleu },
        ],
      },
    ],
  };
}

/** `assistance`: the support contact typed in the settings, printed only when there is one. */
export function documentTitre(t: TitreOfficiel, m: IdentiteMarque = MARQUE, assistance: string | null = null): DocumentPdf {
  const contenu: Bloc[] = [
    bandeau(390, 133, 8, 16),
    entete(t, m, assistance),
    doubleFilet(LARGEUR_UTILE, [1.8, 0.9], 3, 26),
    { text: intituleTitre(t), alignment: 'center', bold: true, fontSize: 17, color: COULEURS.bleu, margin: [0, 0, 0, 14] },
    { text: 'Décerné à', alignment: 'center', fontSize: 11, color: COULEURS.discret, margin: [0, 0, 0, 6] },
    { text: t.apprenant, alignment: 'center', bold: true, fontSize: 20, color: COULEURS.encre, margin: [0, 0, 0, 18] },
    { text: corpsDocument(t), alignment: 'center', fontSize: 11.5, lineHeight: 1.5, margin: [24, 0, 24, 24] },
    tableau(t),
    signature(t, m),
  ];
  return {
    definition: {
      pageSize: 'A4',
      pageOrientation: 'portrait',
      pageMargins: [36, 32, 36, 40],
      content: contenu,
      defaultStyle: { font: POLICE_DOCUMENT, fontSize: 10, color: COULEURS.encre },
      info: { title: intituleTitre(t), author: m.nom, creator: IDENTITE_APPLICATION.nom },
    },
    pied: {
      gauche: assistance ? `${m.nom} — ${m.slogan} · ${assistance}` : `${m.nom} — ${m.slogan}`,
      texte: `Réf. ${t.reference} · Page {page} / {pages}`,
      taille: 7.5,
      couleur: COULEURS.discret,
      alignement: 'right',
      marges: [36, 8, 36, 14],
    },
  };
}
