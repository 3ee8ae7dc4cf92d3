// The client documents rendered by the real generator in Node, in both orientations, read back with pdftotext;
// pages are drawn into test-results/documents-client for a human look.
import { execFileSync } from 'node:child_process';
import { mkdirSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { beforeAll, describe, expect, it } from 'vitest';
import { module1, module2, module4, module5 } from '../../data/modules/index';
import { STRUCTURE_DEFAUT, type Structure } from '../../data/profil/structure';
import type { Orientation } from '../modele';
import { creerGenerateur, type Generateur, type MoteurPdf } from '../pdf/generateur';
import { descriptionDevis } from './devis';
import { descriptionPiece } from './facture';
import { factureAEmettre } from './piece';
import { chiffrer } from './prestations';
import { descriptionRecu } from './recu';
import { REGLAGES_CLIENT_DEFAUT } from './reglages';
import { reglementsRecus } from './reglements';

const ARTEFACTS = join(dirname(fileURLToPath(import.meta.url)), '../../../test-results/documents-client');
const structure: Structure = {
  ...STRUCTURE_DEFAUT,
  nomOrganisme: 'Saveurs « Maison » & Fils',
  niveaux: ['Traiteur événementiel — Brazzaville'],
  signataireNom: 'Élodie Ngoma',
};
const R = {
  ...REGLAGES_CLIENT_DEFAUT,
  tauxTaxe: 18.9,
  numerosMobileMoney: 'MTN Mobile Money : 06 000 00 10\nAirtel Money : 05 000 00 20',
  compteBancaire: 'BCI Brazzaville, Saveurs Maison, RIB 30012 00001 12345678901 23',
};
// A long client name and a big amount: nothing may be cut.
const EVENEMENT = {
  id: 'e1',
  ...module1.exemples[0],
  client_nom: 'Direction Générale de la Société Nationale des Transports Fluviaux et Maritimes du Congo-Brazzaville',
  quantite: 1250,
  prix_unitaire: 987650,
};

let generateur: Generateur;

function lire(nom: string, base64: string): string {
  mkdirSync(ARTEFACTS, { recursive: true });
  const chemin = join(ARTEFACTS, `${nom}.pdf`);
  writeFileSync(chemin, Buffer.from(base64, 'base64'));
  execFileSync('pdftoppm', ['-png', '-r', '60', chemin, join(ARTEFACTS, nom)]);
  return execFileSync('pdftotext', ['-layout', '-enc', 'UTF-8', chemin, '-'], { encoding: 'utf8' });
}

beforeAll(async () => {
  const [moteur, vfs] = await Promise.all([import('pdfmake/build/pdfmake.js'), import('pdfmake/build/vfs_fonts.js')]);
  generateur = creerGenerateur(moteur.default as MoteurPdf, vfs.default);
}, 30_000);

describe.each<Orientation>(['portrait', 'landscape'])('client documents in %s', { timeout: 60_000 }, (o) => {
  it('quote: every figure whole, the long name wrapped, the agreement box', async () => {
    const d = descriptionDevis({
      evenement: EVENEMENT,
      cuisine: module2.exemples,
      missions: module4.exemples,
      reglages: R,
      structure,
      devise: 'FCFA',
      orientation: o,
      maintenant: new Date(2026, 9, 1),
    });
    const texte = lire(`devis-${o}`, await generateur.rendreDescription(d));
    // 1 250 × 987 650 = 1 234 562 500; 18,9 % tax = 233 332 313.
    expect(texte).toMatch(/1 234 562 500 FCFA/);
    expect(texte).toMatch(/TVA 18,9 %\s+233 332 313 FCFA/);
    expect(texte).toMatch(/Total TTC\s+1 467 894 813 FCFA/);
    expect(texte).toContain('Nationale des Transports');
    expect(texte).toContain('Maritimes du Congo');
    expect(texte).toContain('Bon pour accord');
    expect(texte).toContain('Signature du client');
    expect(texte).toContain('Airtel Money : 05 000 00 20');
  });

  it('invoice and receipt', async () => {
    const evenement = { id: 'ex-module1-1', ...module1.exemples[0] };
    const facture = descriptionPiece(
      {
        ...factureAEmettre({
          evenement,
          chiffrage: chiffrer(evenement, module2.exemples, module4.exemples, { ...R, tauxTaxe: 0 }),
          reglements: reglementsRecus(evenement, module5.exemples),
          reglages: R,
          structure,
          devise: 'FCFA',
          emetteur: 'patron',
        }),
        numero: 'FAC-2026-0001',
        annee: 2026,
        rang: 1,
        dateEmission: '14/12/2026',
        horodatage: '2026-12-14T10:00:00.000Z',
      },
      structure,
      o,
    );
    const texteFacture = lire(`facture-${o}`, await generateur.rendreDescription(facture));
    expect(texteFacture).toContain('FACTURE N° FAC-2026-0001');
    expect(texteFacture).toMatch(/Total de la facture\s+3 000 000 FCFA/);
    expect(texteFacture).toContain('Reste à payer : 1 200 000 FCFA');

    // Without tax, the event owes its quote, 3 000 000.
    const recu = descriptionRecu({
      mouvement: module5.exemples[0],
      evenement,
      mouvements: module5.exemples,
      reglages: { ...R, tauxTaxe: 0 },
      structure,
      devise: 'FCFA',
      orientation: o,
    });
    const texteRecu = lire(`recu-${o}`, await generateur.rendreDescription(recu));
    expect(texteRecu).toMatch(/Reste à payer après ce règlement\s+1 200 000 FCFA/);
    expect(texteRecu).toContain('un million huit cent mille francs CFA');
  });
});
