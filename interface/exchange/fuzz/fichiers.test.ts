// The two files a user hands to the interface, the encrypted backup and the synchronisation package, fed random
// bytes and mutations of real files: the readers never throw and never hang, refuse with the French sentence the
// window shows, and what they accept is what the format allows. A failure prints the input's seed; replay it with
// KORVAL_FUZZ_JS_GRAINE=<seed> KORVAL_FUZZ_JS_ESSAIS=1 (scripts/fuzz.sh runs many more inputs).
import Dexie from 'dexie';
import { beforeAll, describe, expect, it } from 'vitest';
import { TABLES_MODULES } from '../../data/modules/index';
import { NOM_BASE, fermerBase, lireTable } from '../../data/store/base';
import { importerPaquet } from '../paquets/actions';
import { lirePaquet, MESSAGE_PAQUET_INVALIDE } from '../paquets/paquet';
import { chiffrerSauvegarde } from '../sauvegarde/chiffrement';
import { ITERATIONS_SAUVEGARDE, octetsFichierSauvegarde } from '../sauvegarde/enveloppe';
import { lireEnveloppe } from '../sauvegarde/lectureEnveloppe';
import { MESSAGE_ITERATIONS_REFUSEES, MESSAGE_RESTAURATION_IMPOSSIBLE } from '../sauvegarde/issues';
import { restaurerTexte } from '../sauvegarde/restaurationFichier';
import { generateur, graineDuJeu, muter, muterArbre, nombreEssais, octetsAleatoires } from './mutateur';

const sansPause = () => Promise.resolve();
const ESSAIS = nombreEssais(1000);
/** Generous: a machine shared with other builds may run ten times slower than a free one. */
const DELAI = Math.max(120_000, ESSAIS * 60);

/**
 * Runs the property on `essais` inputs, each from its own seed: one in eight random bytes, three in eight changes to
 * a seed's tree, the rest byte mutations.
 */
async function pourChaqueEntree(
  graines: readonly string[],
  mots: readonly string[],
  essais: number,
  propriete: (texte: string, rang: number) => Promise<void>,
) {
  const depart = graineDuJeu();
  for (let i = 0; i < essais; i++) {
    const graine = depart + i;
    const hasard = generateur(graine);
    const tirage = hasard();
    const graineTexte = graines[Math.floor(hasard() * graines.length)];
    const texte =
      tirage < 0.125
        ? octetsAleatoires(hasard, 512)
        : tirage < 0.5
          ? muterArbre(graineTexte, hasard, mots)
          : muter(graineTexte, hasard, mots, graines);
    try {
      await propriete(texte, i);
    } catch (e) {
      throw new Error(`graine ${graine}, entrée ${JSON.stringify(texte.slice(0, 400))} : ${(e as Error).message}`);
    }
  }
}

const tables = async () => Object.fromEntries(await Promise.all(TABLES_MODULES.map(async (t) => [t, await lireTable(t)])));

describe('backup file reader', () => {
  const graines: string[] = [];
  const MOTS = [
    '"donnees"',
    '"sel"',
    '"iv"',
    '"iterations"',
    '"version"',
    ':',
    ',',
    '[',
    ']',
    '{',
    '}',
    '\\u0064',
    '"',
    ' ',
    '\n',
    '2',
    'null',
  ];

  beforeAll(async () => {
    const clair = {
      application: 'korval',
      exporte_le: '2026-12-14T09:00:00.000Z',
      evenements_devis: [{ id: 'ev-1', client_nom: 'Mariage Mabiala' }],
    };
    const vraie = await chiffrerSauvegarde(clair, 'phrase du traiteur');
    graines.push(new TextDecoder().decode(await octetsFichierSauvegarde(vraie, sansPause)));
    const enListes = { ...vraie, sel: [...vraie.sel], iv: [...vraie.iv], donnees: [...vraie.donnees] };
    graines.push(JSON.stringify(enListes), JSON.stringify({ ...enListes, iterations: 1000 }), JSON.stringify({ ...enListes, version: 2 }));
  });

  it(
    'refuses cleanly, and reads the byte lists exactly as JSON does',
    async () => {
      let restaurations = 0;
      await pourChaqueEntree(graines, MOTS, ESSAIS, async (texte) => {
        const lu = await lireEnveloppe(texte, sansPause);
        if (!lu.ok) {
          expect([undefined, MESSAGE_ITERATIONS_REFUSEES]).toContain(lu.refus);
          const issue = await restaurerTexte(texte, 'phrase du traiteur', 'gerant', () => {});
          expect(issue).toEqual({ ok: false, fenetre: lu.refus ?? MESSAGE_RESTAURATION_IMPOSSIBLE });
          return;
        }
        const e = lu.enveloppe;
        expect(e.iterations).toBe(ITERATIONS_SAUVEGARDE);
        expect(e.iv.length).toBeGreaterThan(0);
        expect(e.donnees.length).toBeGreaterThanOrEqual(16);
        // The hand-written reader of `donnees` against JSON.parse, where the member can only be the one spelled out.
        let brut: Record<string, unknown> | undefined;
        try {
          brut = JSON.parse(texte) as Record<string, unknown>;
        } catch {
          brut = undefined;
        }
        if (brut && texte.split('"donnees"').length === 2 && !texte.includes('\\')) {
          expect([...e.donnees]).toEqual(brut.donnees);
          expect([...e.sel]).toEqual(brut.sel);
          expect([...e.iv]).toEqual(brut.iv);
        }
        // A few whole restores of accepted files (each derives a key 600,000 times): any change to the sealed bytes
        // or a wrong phrase gives the one sentence.
        if (restaurations < 2) {
          restaurations++;
          const issue = await restaurerTexte(texte, 'une autre phrase', 'gerant', () => {});
          expect(issue).toEqual({ ok: false, fenetre: MESSAGE_RESTAURATION_IMPOSSIBLE });
        }
      });
    },
    DELAI,
  );
});

describe('synchronisation package reader', () => {
  const [T1, T2] = TABLES_MODULES;
  const paquet = {
    version_format: 1,
    appareil_emetteur: 'FSV-0A1B2C3D',
    genere_le: '2026-12-14T09:00:00.000Z',
    tables: {
      [T1]: [{ id: 'ev-1', client_nom: 'Mariage Mabiala', version_enregistrement: 2, modifie_le: '2026-12-14T08:00:00.000Z' }],
      [T2]: [{ id: 'm-1', designation: 'Saka-saka', version_enregistrement: 1 }],
    },
    tombstones: [{ table: T1, id: 'ev-0', deleted_at: '2026-12-13T18:00:00.000Z', deleted_by: 'gerant' }],
  };
  const graines = [JSON.stringify(paquet, null, 2), JSON.stringify(paquet), JSON.stringify({ tombstones: [] })];
  const MOTS = [
    '"tables"',
    '"tombstones"',
    '"id"',
    '"table"',
    `"${T1}"`,
    `"${T2}"`,
    '"version_enregistrement"',
    '"est_formation"',
    ':',
    ',',
    '[',
    ']',
    '{',
    '}',
    '"',
    'null',
    'true',
  ];

  it(
    'refuses cleanly, keeps only module records with an id, and a refused import changes nothing',
    async () => {
      fermerBase();
      await Dexie.delete(NOM_BASE);
      await pourChaqueEntree(graines, MOTS, ESSAIS, async (texte, rang) => {
        const p = lirePaquet(texte);
        if (p) {
          for (const [table, lignes] of Object.entries(p.tables)) {
            expect(TABLES_MODULES).toContain(table);
            for (const f of lignes) expect(typeof f.id === 'string' && f.id !== '').toBe(true);
          }
          for (const t of p.tombstones as Record<string, unknown>[]) {
            expect(TABLES_MODULES).toContain(t.table);
            expect(typeof t.id === 'string' && t.id !== '').toBe(true);
          }
        }
        // Imports into the real store are slower: one input in ten goes all the way.
        if (rang % 10 !== 0) return;
        const avant = await tables();
        const r = await importerPaquet(texte, 'gerant');
        if (r.message === MESSAGE_PAQUET_INVALIDE) expect(await tables()).toEqual(avant);
        else
          expect(r.message).toMatch(
            /^Synchronisation : \d+ ajouté\(s\), \d+ mis à jour, \d+ supprimé\(s\), \d+ conflit\(s\) à arbitrer\.$/,
          );
      });
    },
    DELAI,
  );
});
