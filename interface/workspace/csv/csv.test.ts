import { describe, expect, it } from 'vitest';
import { module1 } from '../../data/modules/index';
import { recalculer } from '../../data/modele/valeurs';
import type { Fiche, Valeurs } from '../../data/modele/types';
import type { SourceFiches } from '../source/source';
import { importerCsv, LIGNES_CSV_AVEC_COPIE } from './actionsCsv';
import { cellulesCsv, lignesCsv, lireCsv, MESSAGE_CSV_ILLISIBLE, MESSAGE_CSV_VIDE, nomFichierCsv, nombreCsv, texteCsv } from './csv';

const libelles = module1.champs.map((c) => c.libelle);

describe('CSV file format', () => {
  it('BOM, labels in definition order, CRLF between lines only, quoting of ; " and line breaks', () => {
    const f = { ...recalculer(module1, module1.exemples[0]), observations: 'Allergies ; "noix"\nTable 4', heure_service: undefined };
    const t = texteCsv(module1, [f]);
    expect(t.startsWith("\uFEFFN° dossier / devis;Type d'événement;Client ou entreprise;")).toBe(true);
    expect(t.endsWith('\r\n')).toBe(false);
    expect(t.split('\r\n')).toHaveLength(2);
    const ligne = t.split('\r\n')[1];
    expect(ligne).toContain(';200;15000;3000000;1800000;1200000;Confirmé;"Allergies ; ""noix""\nTable 4"');
    // An absent value is an empty cell.
    expect(ligne).toContain('12/12/2026;;Salle Horizon');
    expect(nomFichierCsv('module1', new Date(2026, 11, 1))).toBe('module1-01-12-2026.csv');
  });

  it.each([
    ['a;b;c', ';', ['a', 'b', 'c']],
    [' a ; "b;c" ;', ';', ['a', 'b;c', '']],
    ['"dit ""oui""",x', ',', ['dit "oui"', 'x']],
    ['x"y;z"w;v', ';', ['xy;zw', 'v']],
    ['', ';', ['']],
  ])('cells of %j', (ligne, sep, cellules) => {
    expect(cellulesCsv(ligne, sep)).toEqual(cellules);
  });

  it.each([
    ['1 500,50', 1500.5],
    ['1\u202f500', 1500],
    ['', 0],
    ['abc', 0],
    ['-12.5', -12.5],
  ])('number %j reads as %d', (cellule, n) => expect(nombreCsv(cellule)).toBe(n));

  it('records: BOM removed, CRLF or LF, blank lines dropped, quoted line breaks kept inside their value', () => {
    expect(lignesCsv('\uFEFFa;b\r\n\r\n  \n1;"x\r\ny"\r\n2;z\n')).toEqual(['a;b', '1;"x\r\ny"', '2;z']);
  });
});

describe('reading a file into records', () => {
  it('round trip: an exported list re-reads as the same values, calculated fields recomputed', () => {
    const fiches: Valeurs[] = module1.exemples.map((e, i) => ({
      ...recalculer(module1, e),
      observations: i === 0 ? 'Ligne 1\nLigne "2" ; fin' : e.observations,
    }));
    const lu = lireCsv(module1, texteCsv(module1, fiches));
    expect(lu.ok).toBe(true);
    if (!lu.ok) return;
    expect(lu.lignes).toHaveLength(3);
    for (const [i, v] of lu.lignes.entries()) {
      for (const c of module1.champs) expect([c.cle, v[c.cle]]).toEqual([c.cle, fiches[i][c.cle]]);
      expect(v.est_exemple).toBe(false);
    }
  });

  it('headers by key or label in any case, "," separator, amounts with spaces and comma, automatic values', () => {
    const lu = lireCsv(module1, 'CLIENT_NOM,Tarif par convive (FCFA),quantite,Tarif par convive (CDF)\nAwa,"1 500,50",,9\n');
    expect(lu.ok).toBe(true);
    if (!lu.ok) return;
    const [v] = lu.lignes;
    expect(v.client_nom).toBe('Awa');
    expect(v.prix_unitaire).toBe(1500.5);
    expect(v.quantite).toBe(0);
    expect(v.montant_total).toBe(0);
    expect(v.numero_evenement).toMatch(/^EVE-\d{4}-\d{4}$/);
    expect(v.date_evenement).toMatch(/^\d{2}\/\d{2}\/\d{4}$/);
    // No status column: no status.
    expect(v.statut).toBeUndefined();
  });

  it.each([
    ['header only and blank lines', `${libelles.join(';')}\r\n\r\n   \r\n`, MESSAGE_CSV_VIDE],
    ['no column of the module', 'Nom;Prénom\nA;B', MESSAGE_CSV_ILLISIBLE],
  ])('%s: nothing to import', (_, texte, message) => {
    expect(lireCsv(module1, texte)).toEqual({ ok: false, message });
  });
});

describe('importing', () => {
  const source = (refuser: (v: Valeurs) => boolean) => {
    const enregistrees: Valeurs[] = [];
    const s: SourceFiches = {
      lire: async () => [],
      supprimer: async () => ({ ok: true, supprimes: [] }),
      enregistrer: async (_t, v) => {
        if (refuser(v)) return { ok: false };
        enregistrees.push(v);
        return { ok: true, fiche: v as Fiche };
      },
    };
    return { s, enregistrees };
  };
  const fichier = (octets: Uint8Array | string) => ({
    arrayBuffer: async () => (typeof octets === 'string' ? new TextEncoder().encode(octets) : octets).buffer as ArrayBuffer,
  });

  it('saves row by row, skips refused rows silently, and counts the saved ones', async () => {
    const { s, enregistrees } = source((v) => v.client_nom === 'Refus');
    const r = await importerCsv({ def: module1, source: s, peutEcrire: true }, fichier('client_nom\nA\nRefus\nB'));
    expect(r).toEqual({ message: '2 ligne(s) importée(s) depuis le fichier CSV.', importees: 2 });
    expect(enregistrees.map((v) => v.client_nom)).toEqual(['A', 'B']);
  });

  it('takes a safety copy before an import of many rows, and imports nothing without it', async () => {
    const lignes = (k: number) => `client_nom\n${Array.from({ length: k }, (_, i) => `Client ${i}`).join('\n')}`;
    const copies: string[] = [];
    const copie = (ok: boolean) => async () => {
      copies.push(ok ? 'faite' : 'ratée');
      return { ok, message: ok ? 'Copie faite.' : 'Copie de sécurité impossible.' };
    };
    const petit = source(() => false);
    await importerCsv({ def: module1, source: petit.s, peutEcrire: true, copie: copie(true) }, fichier(lignes(LIGNES_CSV_AVEC_COPIE - 1)));
    expect(copies).toEqual([]);
    const refuse = source(() => false);
    const r = await importerCsv(
      { def: module1, source: refuse.s, peutEcrire: true, copie: copie(false) },
      fichier(lignes(LIGNES_CSV_AVEC_COPIE)),
    );
    expect(r).toEqual({ message: 'Copie de sécurité impossible.', importees: 0 });
    expect(refuse.enregistrees).toEqual([]);
    const accepte = source(() => false);
    await importerCsv({ def: module1, source: accepte.s, peutEcrire: true, copie: copie(true) }, fichier(lignes(LIGNES_CSV_AVEC_COPIE)));
    expect(copies).toEqual(['ratée', 'faite']);
    expect(accepte.enregistrees).toHaveLength(LIGNES_CSV_AVEC_COPIE);
  });

  it('refuses a reader and a file that is not UTF-8, saving nothing', async () => {
    const { s, enregistrees } = source(() => false);
    expect((await importerCsv({ def: module1, source: s, peutEcrire: false }, fichier('client_nom\nA'))).message).toBe(
      'Rôle Lecteur : import CSV refusé.',
    );
    const latin1 = new Uint8Array([0x63, 0x6c, 0x69, 0x65, 0x6e, 0x74, 0x5f, 0x6e, 0x6f, 0x6d, 0x0a, 0xc9, 0x76, 0xe9, 0x6e, 0x65]);
    expect((await importerCsv({ def: module1, source: s, peutEcrire: true }, fichier(latin1))).message).toBe(MESSAGE_CSV_ILLISIBLE);
    expect(enregistrees).toEqual([]);
  });
});
