import { afterEach, describe, expect, it, vi } from 'vitest';
import { module1 } from '../data/modules/index';
import { installerNavigateur, rejet } from '../host/fauxNavigateur';
import { STRUCTURE_DEFAUT } from '../data/profil/structure';
import { descriptionFiche, descriptionVierge } from './gabarits';
import type { Orientation } from './modele';
import { avecExtensionPdf, exporterFicheVierge, exporterPdf, imprimerDocument, nomFichierDocument } from './sorties';

const ctx = (orientation: Orientation) => ({ def: module1, structure: STRUCTURE_DEFAUT, devise: 'FCFA', orientation });
const fiche = { id: 'f1', numero_evenement: 'EVE-2026-001', client_nom: 'Awa & <Fils>' };

afterEach(() => vi.unstubAllGlobals());

describe('saving and printing documents', () => {
  it('file names', () => {
    expect(nomFichierDocument('module1', 'portrait', 1797175555938)).toBe('module1-portrait-1797175555938.pdf');
    expect(avecExtensionPdf('devis')).toBe('devis.pdf');
    expect(avecExtensionPdf('devis.PDF')).toBe('devis.PDF');
  });

  it('a desktop export saves a real PDF and names the orientation; a host error is reported with it', async () => {
    const hote = installerNavigateur('bureau', { bureau: (_c, a) => `/home/awa/Documents/KORVAL Festivo Pro/${String(a.nomFichier)}` });
    const r = await exporterPdf(descriptionFiche(ctx('portrait'), fiche), 'module1-portrait-1.pdf');
    expect(r).toMatchObject({
      ok: true,
      message: 'Fichier enregistré dans : /home/awa/Documents/KORVAL Festivo Pro/module1-portrait-1.pdf (Portrait (A4 vertical))',
    });
    const args = hote.appelsBureau[0].args;
    expect(args).toMatchObject({ nomFichier: 'module1-portrait-1.pdf', ouvrirApres: false });
    expect(atob(String(args.contenuBase64)).startsWith('%PDF-')).toBe(true);

    installerNavigateur('bureau', { bureau: () => rejet('disque plein') });
    const v = await exporterFicheVierge(descriptionVierge(ctx('landscape')), 'module1');
    expect(v).toEqual({ ok: false, chemin: undefined, message: "Échec d'enregistrement Windows : disque plein (Paysage (A4 horizontal))" });
  }, 60_000);

  it('a collaborator browser downloads the blank form under its fixed name', async () => {
    const nav = installerNavigateur('aucun');
    const r = await exporterFicheVierge(descriptionVierge(ctx('portrait')), 'module1');
    expect(r.message).toBe('Fichier « fiche-vierge-module1-portrait.pdf » téléchargé. (Portrait (A4 vertical))');
    expect(nav.liens[0].download).toBe('fiche-vierge-module1-portrait.pdf');
  }, 60_000);

  it('printing writes the print page into a frame without loading the generator', async () => {
    const nav = installerNavigateur('aucun');
    const r = await imprimerDocument(descriptionFiche(ctx('landscape'), fiche));
    expect(r).toEqual({ ok: true, message: "Aperçu d'impression A4 envoyé vers l'imprimante. (Paysage (A4 horizontal))" });
    expect(nav.cadres[0].html).toContain('Awa &amp; &lt;Fils&gt;');
    expect(nav.cadres[0].html).toContain('<title>Événement / Devis</title>');
  });
});
