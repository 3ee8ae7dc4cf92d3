import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installerNavigateur, rejet } from './fauxNavigateur';
import { imprimer } from './impression';

beforeEach(() => vi.useFakeTimers());
afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

const HTML = '<html><body><h1>Fiche événement</h1></body></html>';

describe('imprimer par un cadre invisible', () => {
  it.each(['bureau', 'aucun'] as const)('hôte %s : 180 ms puis impression du cadre, retrait 3 s après', async (genre) => {
    const nav = installerNavigateur(genre);
    const r = await imprimer('JVBERi0=', HTML, 'Fiche');
    expect(r).toEqual({ ok: true, message: "Aperçu d'impression A4 envoyé vers l'imprimante." });
    const [cadre] = nav.cadres;
    expect(cadre.html).toBe(HTML);
    expect(cadre.attributs.sandbox).toBe('allow-same-origin allow-modals');
    expect(cadre.style).toMatchObject({
      position: 'fixed',
      right: '0',
      bottom: '0',
      width: '0',
      height: '0',
      border: '0',
      visibility: 'hidden',
    });

    vi.advanceTimersByTime(179);
    expect(cadre.impressions).toBe(0);
    vi.advanceTimersByTime(1);
    expect(cadre).toMatchObject({ focus: 1, impressions: 1, retire: false });
    vi.advanceTimersByTime(2999);
    expect(cadre.retire).toBe(false);
    vi.advanceTimersByTime(1);
    expect(cadre.retire).toBe(true);
    expect(nav.impressionsPage).toBe(0);
    expect(nav.appelsBureau).toEqual([]);
  });

  it('deux impressions rapprochées : deux cadres, chacun retiré 3 s après sa propre impression', async () => {
    const nav = installerNavigateur('aucun');
    await imprimer('', HTML, 'A');
    vi.advanceTimersByTime(100);
    await imprimer('', HTML, 'B');
    const [a, b] = nav.cadres;
    vi.advanceTimersByTime(80 + 3000);
    expect([a.impressions, a.retire, b.impressions, b.retire]).toEqual([1, true, 1, false]);
    vi.advanceTimersByTime(100);
    expect(b.retire).toBe(true);
  });

  it('sans document dans le cadre : retrait immédiat et impression de la page entière', async () => {
    const nav = installerNavigateur('aucun', { cadreSansDocument: true });
    expect(await imprimer('', HTML, 'A')).toEqual({ ok: true, message: "Fenêtre d'impression ouverte." });
    expect(nav.cadres[0].retire).toBe(true);
    expect(nav.impressionsPage).toBe(1);
  });

  it("l'impression du cadre échoue : la page entière est imprimée et le cadre retiré quand même", async () => {
    const nav = installerNavigateur('aucun', { impressionCadreEchoue: true });
    await imprimer('', HTML, 'A');
    vi.advanceTimersByTime(180);
    expect(nav.impressionsPage).toBe(1);
    vi.advanceTimersByTime(3000);
    expect(nav.cadres[0].retire).toBe(true);
  });

  it('tout autre échec imprime la page entière', async () => {
    const nav = installerNavigateur('aucun', { createElementEchoue: true });
    expect(await imprimer('', HTML, 'A')).toEqual({ ok: true, message: "Fenêtre d'impression ouverte." });
    expect(nav.impressionsPage).toBe(1);
  });
});

describe('imprimer avec l’hôte mobile', () => {
  it.each([
    ['landscape', 'Paysage'],
    ['portrait', 'Portrait'],
  ] as const)('%s', async (orientation, libelle) => {
    const nav = installerNavigateur('mobile', { mobile: { printPdf: () => ({}) } });
    const r = await imprimer('JVBERi0=', HTML, 'Fiche', orientation);
    expect(r).toEqual({ ok: true, message: `Service d'impression Android ouvert (${libelle}).` });
    expect(nav.appelsMobile[0].args).toMatchObject({ base64: 'JVBERi0=', jobName: 'Fiche', orientation });
    expect(nav.appelsMobile[0].args.filename).toMatch(/^print-\d+\.pdf$/);
    expect(nav.cadres).toEqual([]);
  });

  it('échec', async () => {
    installerNavigateur('mobile', { mobile: { printPdf: () => rejet('aucune imprimante') } });
    expect(await imprimer('', HTML, 'Fiche')).toEqual({ ok: false, message: 'Impression Android impossible : aucune imprimante' });
  });
});
