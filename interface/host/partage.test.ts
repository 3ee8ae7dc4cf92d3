import { afterEach, describe, expect, it, vi } from 'vitest';
import { installerNavigateur, rejet } from './fauxNavigateur';
import { adresseWhatsApp, partagerFichier, partagerWhatsApp } from './partage';
import { rendrePagesPdfNatif } from './renduPdf';

afterEach(() => vi.unstubAllGlobals());

const MESSAGE_WHATSAPP = "WhatsApp s'est ouvert avec votre message : appuyez sur Envoyer dans WhatsApp.";

describe('adresseWhatsApp', () => {
  it.each([
    ['+225 07-12 34 56 78', 'Bonjour', 'https://wa.me/2250712345678?text=Bonjour'],
    // No recipient: no invented number, the person picks the contact in WhatsApp.
    ['', 'Devis prêt & acompte reçu\nMerci', 'https://wa.me/?text=Devis%20pr%C3%AAt%20%26%20acompte%20re%C3%A7u%0AMerci'],
    ['pas de numéro', '', 'https://wa.me/?text='],
    [null, 'x', 'https://wa.me/?text=x'],
    ['٠١٢ 33', 'x', 'https://wa.me/33?text=x'], // only ASCII digits make a number
  ])('%j, %j', (numero, message, url) => expect(adresseWhatsApp(message, numero)).toBe(url));

  it('un émoji coupé ne fait pas échouer le partage', () => {
    expect(adresseWhatsApp('a\uD83Db', '1')).toBe('https://wa.me/1?text=a%EF%BF%BDb');
  });
});

describe('partagerWhatsApp', () => {
  const url = 'https://wa.me/33612345678?text=Menu';

  it("l'hôte de bureau ouvre l'adresse, rien d'autre n'est tenté", async () => {
    const nav = installerNavigateur('bureau+mobile', { mobile: { openWhatsApp: () => ({}) } });
    expect(await partagerWhatsApp('Menu', '+33 6 12 34 56 78')).toEqual({ ok: true, url, message: MESSAGE_WHATSAPP });
    expect(nav.appelsBureau).toEqual([{ commande: 'ouvrir_url_externe', args: { url } }]);
    expect(nav.appelsMobile).toEqual([]);
    expect(nav.ouvertures).toEqual([]);
  });

  it('refus du bureau : le module mobile, puis une nouvelle fenêtre', async () => {
    let nav = installerNavigateur('bureau+mobile', {
      bureau: () => rejet('Ouverture externe impossible : No such file or directory'),
      mobile: { openWhatsApp: () => ({}) },
    });
    expect((await partagerWhatsApp('Menu', '33612345678')).message).toBe(MESSAGE_WHATSAPP);
    expect(nav.appelsMobile).toEqual([{ operation: 'openWhatsApp', args: { url } }]);
    expect(nav.ouvertures).toEqual([]);

    nav = installerNavigateur('bureau', { bureau: () => rejet('refus') });
    expect(await partagerWhatsApp('Menu', '33612345678')).toEqual({ ok: true, url, message: MESSAGE_WHATSAPP });
    expect(nav.ouvertures).toEqual([{ url, cible: '_blank', options: 'noopener,noreferrer' }]);

    nav = installerNavigateur('aucun');
    await partagerWhatsApp('Menu', '33612345678');
    expect(nav.ouvertures).toHaveLength(1);
  });

  it('toujours ok, même quand tout échoue', async () => {
    installerNavigateur('mobile', { mobile: { openWhatsApp: () => rejet('absent') } });
    vi.stubGlobal('window', { ...(window as object), open: () => rejet('bloqué') });
    expect(await partagerWhatsApp('Menu', '')).toMatchObject({ ok: true, message: MESSAGE_WHATSAPP });
  });
});

describe('partagerFichier', () => {
  it('hôte mobile : feuille de partage', async () => {
    const nav = installerNavigateur('mobile', { mobile: { shareFile: () => ({}) } });
    expect(await partagerFichier('a.pdf', 'application/pdf', 'QQ==', 'Devis')).toEqual({
      ok: true,
      message: 'Fenêtre de partage Android ouverte.',
    });
    expect(nav.appelsMobile[0]).toEqual({
      operation: 'shareFile',
      args: { filename: 'a.pdf', mimeType: 'application/pdf', base64: 'QQ==', title: 'Devis', folder: 'KORVAL Festivo Pro' },
    });
    installerNavigateur('mobile', { mobile: { shareFile: () => rejet('annulé') } });
    expect((await partagerFichier('a.pdf', 'application/pdf', 'QQ==', 'Devis')).message).toBe('Partage Android impossible : annulé');
  });

  it('ailleurs : le fichier est enregistré, puis prêt à partager', async () => {
    installerNavigateur('bureau', { bureau: () => '/home/t/Documents/KORVAL Festivo Pro/a.pdf' });
    expect(await partagerFichier('a.pdf', 'application/pdf', 'QQ==', 'Devis')).toEqual({
      ok: true,
      chemin: '/home/t/Documents/KORVAL Festivo Pro/a.pdf',
      message: 'Fichier prêt à partager : /home/t/Documents/KORVAL Festivo Pro/a.pdf',
    });
    installerNavigateur('aucun');
    expect((await partagerFichier('a.pdf', 'application/pdf', 'QQ==', 'Devis')).message).toBe('Fichier prêt à partager : a.pdf');
    installerNavigateur('bureau', { bureau: () => rejet('Création dossier impossible : Permission denied') });
    expect(await partagerFichier('a.pdf', 'application/pdf', 'QQ==', 'Devis')).toEqual({
      ok: false,
      message: "Échec d'enregistrement Windows : Création dossier impossible : Permission denied",
    });
  });
});

describe('rendrePagesPdfNatif', () => {
  it.each(['bureau', 'aucun'] as const)('refusé hors mobile (%s)', async (genre) => {
    installerNavigateur(genre);
    expect(await rendrePagesPdfNatif('JVBERi0=', 800)).toEqual({
      ok: false,
      message: 'Rendu PDF natif indisponible hors Android.',
      pages: [],
    });
  });

  it('hôte mobile', async () => {
    const nav = installerNavigateur('mobile', { mobile: { renderPdfPages: () => ({ pages: ['data:image/png;base64,AA'] }) } });
    const r = await rendrePagesPdfNatif('JVBERi0=', 800);
    expect(r).toMatchObject({ ok: true, pages: ['data:image/png;base64,AA'] });
    expect(nav.appelsMobile[0].args).toEqual({ base64: 'JVBERi0=', maxWidth: 800 });
  });
});
