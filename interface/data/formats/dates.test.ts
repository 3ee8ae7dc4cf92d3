import { describe, expect, it } from 'vitest';
import {
  MESSAGE_ANNEE,
  MESSAGE_DATE_OBLIGATOIRE,
  MESSAGE_FORMAT,
  MESSAGE_JOUR,
  MESSAGE_MOIS,
  aujourdhui,
  cleTriDate,
  isoVersAffichage,
  masquerDate,
  segmentSousCurseur,
  verifierDateComplete,
  verifierDateProgressive,
} from './dates';

const calendrier = (t: string) => `La date ${t} n'existe pas dans le calendrier.`;

describe('date texts', () => {
  it('keeps the exact messages', () => {
    expect(MESSAGE_DATE_OBLIGATOIRE).toBe('La date est obligatoire (format JJ/MM/AAAA).');
    expect(MESSAGE_JOUR).toBe('Le jour doit être compris entre 01 et 31.');
    expect(MESSAGE_MOIS).toBe('Le mois doit être compris entre 01 et 12.');
    expect(MESSAGE_FORMAT).toBe('Format attendu : JJ/MM/AAAA (ex. 20/11/2026).');
    expect(MESSAGE_ANNEE).toBe("L'année doit être comprise entre 1900 et 2100.");
  });

  it('gives today as JJ/MM/AAAA in local time', () => {
    expect(aujourdhui(new Date(2026, 0, 5, 23, 59))).toBe('05/01/2026');
    expect(aujourdhui(new Date(2026, 11, 31))).toBe('31/12/2026');
  });
});

describe('entry mask', () => {
  it('shows each keystroke of 20112026', () => {
    const vus: string[] = [];
    let box = '';
    for (const c of '20112026') vus.push((box = masquerDate(box + c)));
    expect(vus).toEqual(['2', '20', '20/1', '20/11', '20/11/2', '20/11/20', '20/11/202', '20/11/2026']);
  });

  it.each([
    ['20.11.2026', '20/11/2026'],
    ['1/2/2026', '12/20/26'],
    [' 20 / 11 / 2026 ', '20/11/2026'],
    ['2026-11-20', '20/11/2026'],
    ['  2026-11-20T10:15:00Z', '20/11/2026'],
    ['201120261234', '20/11/2026'],
    ['abc', ''],
    ['123', '12/3'],
    ['12345', '12/34/5'],
  ])('masks %j as %j', (brut, attendu) => expect(masquerDate(brut)).toBe(attendu));
});

describe('progressive check', () => {
  it.each([
    ['', false, undefined],
    ['   ', false, undefined],
    ['', true, MESSAGE_DATE_OBLIGATOIRE],
    ['  ', true, MESSAGE_DATE_OBLIGATOIRE],
    ['3', true, undefined],
    ['32', true, MESSAGE_JOUR],
    ['00', false, MESSAGE_JOUR],
    ['00/05/2026', false, MESSAGE_JOUR],
    ['32/01/2026', false, MESSAGE_JOUR],
    ['15/13', false, MESSAGE_MOIS],
    ['15/13/2026', false, MESSAGE_MOIS],
    ['15/00', false, MESSAGE_MOIS],
    ['12/12/20', true, undefined],
    ['31/02/2026', true, calendrier('31/02/2026')],
    ['01/01/1899', true, MESSAGE_ANNEE],
    ['20/11/2026', true, undefined],
  ])('%j (required %s) → %j', (texte, obligatoire, message) => {
    const r = verifierDateProgressive(texte, obligatoire);
    expect(r.ok ? undefined : r.message).toBe(message);
  });
});

describe('full check', () => {
  it.each([
    ['31/02/2026', calendrier('31/02/2026')],
    ['29/02/2028', '2028-02-29'],
    ['29/02/2100', calendrier('29/02/2100')],
    ['29/02/2000', '2000-02-29'],
    ['29/02/1900', calendrier('29/02/1900')],
    ['32/01/2026', calendrier('32/01/2026')],
    ['00/05/2026', calendrier('00/05/2026')],
    ['31/04/2026', calendrier('31/04/2026')],
    ['15/13/2026', MESSAGE_MOIS],
    ['15/00/2026', MESSAGE_MOIS],
    ['01/01/1899', MESSAGE_ANNEE],
    ['01/01/2101', MESSAGE_ANNEE],
    ['01/01/2100', '2100-01-01'],
    ['01/01/1900', '1900-01-01'],
    [' 20/11/2026 ', '2026-11-20'],
    ['1/2/2026', MESSAGE_FORMAT],
    ['20-11-2026', MESSAGE_FORMAT],
    ['', MESSAGE_FORMAT],
    ['20/11/26', MESSAGE_FORMAT],
  ])('%j → %j', (texte, attendu) => {
    const r = verifierDateComplete(texte);
    expect(r.ok ? r.iso : r.message).toBe(attendu);
  });

  it('names the trimmed text in the calendar message', () => {
    const r = verifierDateComplete('  31/02/2026 ');
    expect(r).toEqual({ ok: false, message: "La date 31/02/2026 n'existe pas dans le calendrier." });
  });
});

describe('conversions', () => {
  it.each([
    ['2026-11-20', '20/11/2026'],
    ['2026-11-20T08:00:00.000Z', '20/11/2026'],
    ['20/11/2026', '20/11/2026'],
    ['', ''],
    ['2026-1-20', '2026-1-20'],
  ])('ISO %j displays as %j', (iso, attendu) => expect(isoVersAffichage(iso)).toBe(attendu));

  it('sorts stored dates by date, empty first, odd texts as they stand', () => {
    const dates = ['01/12/2026', '', '31/01/2027', '15/06/2025', 'bientôt'];
    const triees = [...dates].sort((a, b) => (cleTriDate(a) < cleTriDate(b) ? -1 : 1));
    expect(triees).toEqual(['', '15/06/2025', '01/12/2026', '31/01/2027', 'bientôt']);
    expect(cleTriDate('20/11/2026')).toBe('2026-11-20');
  });

  it.each([
    [0, 0, 2],
    [2, 0, 2],
    [3, 3, 5],
    [5, 3, 5],
    [6, 6, 10],
    [10, 6, 10],
  ])('caret %i selects %i–%i', (pos, debut, fin) => expect(segmentSousCurseur(pos)).toEqual({ debut, fin }));
});
