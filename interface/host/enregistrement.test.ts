import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { decoderBase64Souple } from './base64';
import { DOSSIER_APPLICATION, nomDossierApplication } from './dossierApplication';
import { enregistrerFichier, MESSAGE_CONTENU_INCOMPLET } from './enregistrement';
import { installerNavigateur, rejet } from './fauxNavigateur';

beforeEach(() => vi.useFakeTimers());
afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

describe('dossier de l’application', () => {
  it.each([
    ['KORVAL Festivo Pro', 'KORVAL Festivo Pro'],
    ['Élan Traiteur — Saveurs', 'Elan Traiteur  Saveurs'],
    ['Ça & Là!', 'Ca  La'],
    ['  ***  ', 'KORVAL'],
    ['', 'KORVAL'],
    ['Œuvre_2-b', 'uvre_2-b'],
  ])('%j donne %j', (nom, dossier) => expect(nomDossierApplication(nom)).toBe(dossier));

  it('vaut le titre du produit', () => expect(DOSSIER_APPLICATION).toBe('KORVAL Festivo Pro'));
});

describe('Base64 souple', () => {
  const texte = (o: Uint8Array | null) => (o ? new TextDecoder().decode(o) : null);
  it.each([
    ['SGVs bG8=', 'Hello'],
    ['SGVsbG8', 'Hello'],
    ['SGVs\r\n\tbG8=\f', 'Hello'],
    ['SGVsbG8=*ignoré', 'Hello'],
    ['', ''],
  ])('%j se décode', (b64, attendu) => expect(texte(decoderBase64Souple(b64))).toBe(attendu));
  it.each(['*', 'SGV*bG8=', 'SGVs\vbG8', 'SGVs-bG8_', 'SGVsbG8é'])('%j est refusé', (b64) => expect(decoderBase64Souple(b64)).toBeNull());
  it('garde tous les octets', () => expect([...decoderBase64Souple('AP8+/w==')!]).toEqual([0, 255, 62, 255]));
});

describe('enregistrerFichier', () => {
  it('ne remet à aucun hôte un texte qui ne contient pas le fichier entier, et donne sa longueur au bureau', async () => {
    const nav = installerNavigateur('bureau', { bureau: () => '/docs/s.korval.json' });
    for (const b64 of ['', 'SGVs', 'SGVsbG8=SGVs']) {
      expect(await enregistrerFichier('s.korval.json', 'application/json', b64, false, 5)).toEqual({
        ok: false,
        message: MESSAGE_CONTENU_INCOMPLET,
      });
    }
    expect(nav.appelsBureau).toEqual([]);
    expect((await enregistrerFichier('s.korval.json', 'application/json', 'SGVsbG8=', false, 5)).ok).toBe(true);
    expect(nav.appelsBureau.map((a) => a.args.octetsAttendus)).toEqual([5]);
  });

  it.each(['bureau', 'bureau-interne', 'bureau+mobile'] as const)('hôte de bureau (%s)', async (genre) => {
    const nav = installerNavigateur(genre, {
      bureau: () => '/home/t/Documents/KORVAL Festivo Pro/devis.pdf',
      mobile: { saveFile: () => ({ path: '/mobile' }) },
    });
    const r = await enregistrerFichier('devis.pdf', 'application/pdf', 'SGVsbG8=');
    expect(r).toEqual({
      ok: true,
      chemin: '/home/t/Documents/KORVAL Festivo Pro/devis.pdf',
      message: 'Fichier enregistré dans : /home/t/Documents/KORVAL Festivo Pro/devis.pdf',
    });
    expect(nav.appelsBureau).toEqual([
      {
        commande: 'enregistrer_fichier_local',
        args: { dossierApp: 'KORVAL Festivo Pro', nomFichier: 'devis.pdf', contenuBase64: 'SGVsbG8=', ouvrirApres: false },
      },
    ]);
    expect(nav.appelsMobile).toEqual([]);
    expect(nav.liens).toEqual([]);
  });

  it("l'erreur de l'hôte de bureau est dans le message", async () => {
    installerNavigateur('bureau', { bureau: () => rejet('Écriture fichier impossible : No space left on device') });
    expect(await enregistrerFichier('a.csv', 'text/csv', 'QQ==', true)).toEqual({
      ok: false,
      message: "Échec d'enregistrement Windows : Écriture fichier impossible : No space left on device",
    });
  });

  it('hôte mobile', async () => {
    const nav = installerNavigateur('mobile', { mobile: { saveFile: () => ({ path: '/storage/KORVAL/a.pdf' }) } });
    const r = await enregistrerFichier('a.pdf', 'application/pdf', 'QQ==', true);
    expect(r).toEqual({ ok: true, chemin: '/storage/KORVAL/a.pdf', message: 'Fichier enregistré dans : /storage/KORVAL/a.pdf' });
    expect(nav.appelsMobile).toEqual([
      {
        operation: 'saveFile',
        args: { filename: 'a.pdf', mimeType: 'application/pdf', base64: 'QQ==', folder: 'KORVAL Festivo Pro', openAfter: true },
      },
    ]);

    installerNavigateur('mobile', { mobile: { saveFile: () => rejet('stockage plein') } });
    expect(await enregistrerFichier('a.pdf', 'application/pdf', 'QQ==')).toEqual({
      ok: false,
      message: "Échec d'enregistrement Android : stockage plein",
    });
  });

  it('sans hôte : téléchargement sous le nom du fichier, URL libérée 1,5 s plus tard', async () => {
    const nav = installerNavigateur('aucun');
    const r = await enregistrerFichier('Devis N°12.pdf', 'application/pdf', 'SGVs bG8=');
    expect(r).toEqual({ ok: true, chemin: 'Devis N°12.pdf', message: 'Fichier « Devis N°12.pdf » téléchargé.' });
    expect(nav.liens).toHaveLength(1);
    const [lien] = nav.liens;
    expect(lien).toMatchObject({ download: 'Devis N°12.pdf', clique: 1, retire: true });
    const blob = nav.blobs.get(lien.href)!;
    expect(blob.type).toBe('application/pdf');
    expect(await blob.text()).toBe('Hello');

    vi.advanceTimersByTime(1499);
    expect(nav.liberes).toEqual([]);
    vi.advanceTimersByTime(1);
    expect(nav.liberes).toEqual([lien.href]);
  });

  it('sans hôte : un contenu invalide ne télécharge rien', async () => {
    const nav = installerNavigateur('aucun');
    expect(await enregistrerFichier('a.pdf', 'application/pdf', 'SGVs*')).toEqual({
      ok: false,
      message: 'Échec du téléchargement : Caractère base64 invalide',
    });
    expect(nav.liens).toEqual([]);
    expect(nav.blobs.size).toBe(0);
  });

  it('sans navigateur du tout, échoue sans lever', async () => {
    const r = await enregistrerFichier('a.pdf', 'application/pdf', 'QQ==');
    expect(r.ok).toBe(false);
    expect(r.message).toMatch(/^Échec du téléchargement : /);
  });
});
