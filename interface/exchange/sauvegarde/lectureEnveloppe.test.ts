// A file larger than the ordinary parse takes, read in pieces of any size: the same envelope whatever the cuts, and
// the shapes only the ordinary parse accepted are refused rather than misread.
import { describe, expect, it } from 'vitest';
import { ALGORITHME, ITERATIONS_SAUVEGARDE, KDF, octetsFichierSauvegarde, VERSION_ENVELOPPE } from './enveloppe';
import { LecteurEnveloppe, TAILLE_MAX_HORS_DONNEES } from './lectureEnveloppe';

const enveloppe = {
  version: VERSION_ENVELOPPE,
  algorithme: ALGORITHME,
  kdf: KDF,
  iterations: ITERATIONS_SAUVEGARDE,
  sel: Uint8Array.from({ length: 16 }, (_, i) => i * 13),
  iv: Uint8Array.from({ length: 12 }, (_, i) => 255 - i),
  donnees: Uint8Array.from({ length: 20_000 }, (_, i) => (i * 7919) % 256),
};

function lire(octets: Uint8Array, taille: number) {
  const l = new LecteurEnveloppe(octets.length);
  for (let i = 0; i < octets.length; i += taille) l.ajouter(octets.slice(i, i + taille));
  return l.terminer();
}

const texte = async () => new TextDecoder().decode(await octetsFichierSauvegarde(enveloppe, async () => undefined));
const octets = (t: string) => new TextEncoder().encode(t);

describe('lecture en morceaux', () => {
  it('gives the written envelope whatever the size of the pieces', async () => {
    const fichier = octets(await texte());
    expect(fichier.length).toBeGreaterThan(TAILLE_MAX_HORS_DONNEES);
    for (const taille of [1, 5, 4096, fichier.length]) expect(lire(fichier, taille)).toEqual({ ok: true, enveloppe });
  });

  it('refuses a large file it cannot read exactly', async () => {
    const t = await texte();
    const entete = t.slice(0, t.indexOf('"donnees"'));
    for (const abime of [
      t.replace(/(\d+)\n {2}\]\n}$/, '$1,\n  ]\n}'), // a comma after the last value
      t.replace(/("donnees": \[\n {4})\d+/, (_, a) => `${a}256`), // not a byte
      t.replace(/("donnees": \[\n {4})\d+/, (_, a) => `${a}1.5`), // not an integer
      t.replace(/\n}$/, ',\n  "donnees": [1, 2]\n}'), // a second list, the one JSON would keep
      t.replace('"donnees"', '"autre"'), // no list to read
      entete + `"note": "${'x'.repeat(TAILLE_MAX_HORS_DONNEES)}",\n  ` + t.slice(entete.length), // too much around it
      t.slice(0, -40), // cut short
    ]) {
      expect(abime).not.toBe(t);
      expect(lire(octets(abime), 4096)).toEqual({ ok: false });
    }
  });
});
