import { describe, expect, it } from 'vitest';
import { chiffrerSauvegarde, dechiffrerSauvegarde, ERREUR_PHRASE_COURTE } from './chiffrement';
import { ITERATIONS_SAUVEGARDE, nomFichierSauvegarde, octetsFichierSauvegarde, type EnveloppeSauvegarde } from './enveloppe';
import { lireEnveloppe } from './lectureEnveloppe';
import { MESSAGE_ITERATIONS_REFUSEES } from './issues';
import { moteurSansWebCrypto, moteurWebCrypto } from './moteurs';

const CLAIR = {
  application: 'com.korval.festivo',
  structure: { nomOrganisme: 'Délices de Pointe-Noire' },
  evenements_devis: [{ id: 'a', montant: 150000 }],
};
const N = 1000; // the iteration count is a parameter: the code path is the same as with 600,000

describe('encryption engines', () => {
  it('WebCrypto and the fallback derive the same key and produce the same ciphertext', async () => {
    const sel = Uint8Array.from({ length: 16 }, (_, i) => i * 7);
    const iv = Uint8Array.from({ length: 12 }, (_, i) => 255 - i);
    const [k1, k2] = await Promise.all([
      moteurWebCrypto.deriverCle('phrase où é', sel, N),
      moteurSansWebCrypto.deriverCle('phrase où é', sel, N),
    ]);
    expect(k1).toEqual(k2);
    const clair = new TextEncoder().encode(JSON.stringify(CLAIR));
    expect(await moteurWebCrypto.chiffrer(k1, iv, clair)).toEqual(await moteurSansWebCrypto.chiffrer(k1, iv, clair));
  });

  it.each([
    ['WebCrypto → fallback', moteurWebCrypto, moteurSansWebCrypto],
    ['fallback → WebCrypto', moteurSansWebCrypto, moteurWebCrypto],
  ])('%s: round trip; a wrong phrase and one flipped byte are refused', async (_, ecrit, lit) => {
    const e = await chiffrerSauvegarde(CLAIR, 'secret-123', N, ecrit);
    expect(await dechiffrerSauvegarde(e, 'secret-123', lit)).toEqual(CLAIR);
    await expect(dechiffrerSauvegarde(e, 'secret-124', lit)).rejects.toThrow();
    for (const cle of ['donnees', 'iv', 'sel'] as const) {
      const abime = { ...e, [cle]: e[cle].slice() };
      abime[cle][3] ^= 1;
      await expect(dechiffrerSauvegarde(abime, 'secret-123', lit)).rejects.toThrow();
    }
  });

  it('refuses a phrase of 5 characters, accepts one of 6', async () => {
    await expect(chiffrerSauvegarde(CLAIR, '12345', N)).rejects.toThrow(ERREUR_PHRASE_COURTE);
    await expect(chiffrerSauvegarde(CLAIR, '', N)).rejects.toThrow(ERREUR_PHRASE_COURTE);
    await expect(chiffrerSauvegarde(CLAIR, '123456', N)).resolves.toMatchObject({ version: 1 });
  });
});

const sansPause = async () => undefined;
const texte = async (e: EnveloppeSauvegarde) => new TextDecoder().decode(await octetsFichierSauvegarde(e, sansPause));
const enListes = (e: EnveloppeSauvegarde) => ({ ...e, sel: [...e.sel], iv: [...e.iv], donnees: [...e.donnees] });

describe('the backup file', () => {
  it('is the envelope indented by two spaces, members in order, one byte per line', async () => {
    const e = await chiffrerSauvegarde(CLAIR, 'secret-123', N);
    const t = await texte(e);
    expect(t).toBe(JSON.stringify(enListes(e), null, 2));
    expect(Object.keys(JSON.parse(t))).toEqual(['version', 'algorithme', 'kdf', 'iterations', 'sel', 'iv', 'donnees']);
    expect(JSON.parse(t)).toMatchObject({ version: 1, algorithme: 'AES-256-GCM', kdf: 'PBKDF2-SHA-256', iterations: N });
    expect(e.sel).toHaveLength(16);
    expect(e.iv).toHaveLength(12);
    expect(t.split('\n')).toHaveLength(6 + 3 * 2 + 16 + 12 + e.donnees.length);
    expect(nomFichierSauvegarde(1796128379482)).toBe('fsv-sauvegarde-1796128379482.korval.json');
  });

  it('reads back the same bytes from our layout and from compact JSON of other writers', async () => {
    // Written with the cheap count, read as files of the format say: the reader accepts no other count.
    const e = { ...(await chiffrerSauvegarde(CLAIR, 'secret-123', N)), iterations: ITERATIONS_SAUVEGARDE };
    const { iterations: _, ...sansCompte } = enListes(e);
    for (const t of [
      await texte(e),
      JSON.stringify(enListes(e)),
      JSON.stringify({ ...enListes(e), iterations: 0 }),
      JSON.stringify(sansCompte),
    ]) {
      const lu = await lireEnveloppe(t, sansPause);
      expect(lu.ok).toBe(true);
      if (!lu.ok) return;
      expect(lu.enveloppe.donnees).toEqual(e.donnees);
      expect(await dechiffrerSauvegarde({ ...lu.enveloppe, iterations: N }, 'secret-123')).toEqual(CLAIR);
    }
  });

  it("refuses any iteration count but the format's own, with its own sentence, before deriving", async () => {
    const e = enListes({ ...(await chiffrerSauvegarde(CLAIR, 'secret-123', N)), iterations: ITERATIONS_SAUVEGARDE });
    for (const n of [2 ** 32 - 1, 2 ** 40, Number.MAX_SAFE_INTEGER, 600_001, 599_999, N]) {
      for (const t of [JSON.stringify({ ...e, iterations: n }, null, 2), JSON.stringify({ ...e, iterations: n })]) {
        expect(await lireEnveloppe(t, sansPause), String(n)).toEqual({ ok: false, refus: MESSAGE_ITERATIONS_REFUSEES });
      }
    }
  });

  it('refuses what is not an envelope of this format', async () => {
    const e = enListes({ ...(await chiffrerSauvegarde(CLAIR, 'secret-123', N)), iterations: ITERATIONS_SAUVEGARDE });
    const complet = JSON.stringify(e, null, 2);
    const cas: [string, string][] = [
      ['not JSON', 'bonjour'],
      ['empty', ''],
      ['an array', '[1,2,3]'],
      ['another shape', JSON.stringify({ version: 1, tables: {} })],
      ['truncated', complet.slice(0, complet.length / 2)],
      ['a byte over 255', JSON.stringify({ ...e, donnees: [...e.donnees.slice(0, -1), 256] })],
      ['text bytes', JSON.stringify({ ...e, iv: e.iv.map(String) })],
      ['a newer format', JSON.stringify({ ...e, version: 2 })],
      ['a negative count', JSON.stringify({ ...e, iterations: -5 })],
      ['a count that is text', JSON.stringify({ ...e, iterations: '600000' })],
      // Parts other than the ciphertext are parsed whole; a file that makes them large is not parsed at all.
      ['a huge salt before the data', JSON.stringify({ ...e, sel: new Array(40_000).fill(7) })],
      ['a huge list after the data', JSON.stringify({ ...e, autre: new Array(40_000).fill(7) })],
    ];
    expect((await lireEnveloppe(complet, sansPause)).ok).toBe(true);
    for (const [nom, t] of cas) expect(await lireEnveloppe(t, sansPause), nom).toEqual({ ok: false });
  });
});
