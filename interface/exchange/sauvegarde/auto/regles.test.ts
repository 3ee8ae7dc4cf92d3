import { describe, expect, it } from 'vitest';
import {
  DELAI_REESSAI_MS,
  fichiersARetirer,
  JOUR_MS,
  lireNomAuto,
  nomFichierAuto,
  plusRecentesDAbord,
  sauvegardeDue,
  sauvegardeEnRetard,
  texteDerniereSauvegarde,
  type Occasion,
} from './regles';

const local = (a: number, m: number, j: number, h = 0, min = 0) => new Date(a, m - 1, j, h, min).getTime();
const H = 3_600_000;

describe('sauvegardeDue', () => {
  const hier18h = local(2026, 12, 13, 18);
  const cas: [string, number | null, number | null, number, Occasion, boolean][] = [
    ['jamais sauvegardé', null, null, local(2026, 12, 14, 9), 'minuterie', true],
    ['premier démarrage du jour, moins de 24 h après', hier18h, null, local(2026, 12, 14, 8), 'demarrage', true],
    ['second démarrage du même jour', local(2026, 12, 14, 8), null, local(2026, 12, 14, 15), 'demarrage', false],
    ['minuterie 23 h 59 après', hier18h, null, hier18h + 24 * H - 60_000, 'minuterie', false],
    ['minuterie 24 h après', hier18h, null, hier18h + 24 * H, 'minuterie', true],
    ['minuterie après minuit sans 24 h écoulées', hier18h, null, local(2026, 12, 14, 1), 'minuterie', false],
    ['fermeture, même une minute après', local(2026, 12, 14, 8), null, local(2026, 12, 14, 8, 1), 'fermeture', true],
    ['horloge remise en arrière', local(2026, 12, 14, 8), null, local(2026, 12, 10, 8), 'minuterie', true],
    ['échec il y a 10 min : la minuterie attend', null, local(2026, 12, 14, 8), local(2026, 12, 14, 8, 10), 'minuterie', false],
    ['échec il y a une heure : nouvel essai', null, local(2026, 12, 14, 8), local(2026, 12, 14, 8) + DELAI_REESSAI_MS, 'minuterie', true],
    ['échec récent mais nouveau démarrage', null, local(2026, 12, 14, 8), local(2026, 12, 14, 8, 5), 'demarrage', true],
  ];
  it.each(cas)('%s', (_, derniereAuto, dernierEchec, maintenant, occasion, attendu) => {
    expect(sauvegardeDue({ derniereAuto, dernierEchec }, maintenant, occasion)).toBe(attendu);
  });
});

describe('rotation', () => {
  /** A year and a half of working days: start at 8:00, a timer backup 24 h after the last, a close at 19:00. */
  function simuler(jours: number, debut: number) {
    let dossier: string[] = [];
    let derniere: number | null = null;
    const ecrire = (ms: number, nature: 'auto' | 'securite' = 'auto') => {
      dossier.push(nomFichierAuto(ms, nature));
      if (nature === 'auto') derniere = ms;
      const retirer = new Set(fichiersARetirer(dossier, ms));
      dossier = dossier.filter((n) => !retirer.has(n));
    };
    for (let j = 0; j < jours; j++) {
      const matin = debut + j * JOUR_MS + 8 * H;
      if (sauvegardeDue({ derniereAuto: derniere, dernierEchec: null }, matin, 'demarrage')) ecrire(matin);
      if (j % 10 === 3) ecrire(matin + 2 * H, 'securite'); // a restore or an import now and then
      for (let t = matin; t < matin + 11 * H; t += 15 * 60_000)
        if (sauvegardeDue({ derniereAuto: derniere, dernierEchec: null }, t, 'minuterie')) ecrire(t);
      ecrire(matin + 11 * H); // closing at 19:00
    }
    return dossier;
  }

  it('garde exactement 7 jours, 4 semaines, 12 mois et les copies de sécurité de 30 jours', () => {
    const debut = local(2025, 6, 1);
    const jours = 540;
    const gardes = plusRecentesDAbord(simuler(jours, debut));
    const fin = debut + (jours - 1) * JOUR_MS + 19 * H;
    const autos = gardes.filter((f) => f.nature === 'auto');
    const securite = gardes.filter((f) => f.nature === 'securite');
    // Each kept scheduled file is the day's last, i.e. the 19:00 close.
    expect(autos.every((f) => new Date(f.ms).getHours() === 19)).toBe(true);
    const jour = (f: { ms: number }) => Math.round((f.ms - 19 * H - debut) / JOUR_MS);
    const joursGardes = autos.map(jour);
    // 7 last days; then the Sundays of the 4 last weeks (the week's newest), then the months' last days.
    const attendus = new Set<number>();
    for (let j = jours - 7; j < jours; j++) attendus.add(j);
    const dates = Array.from({ length: jours }, (_, j) => new Date(debut + j * JOUR_MS + 19 * H));
    const dimanches = dates.map((d, j) => (d.getDay() === 0 || j === jours - 1 ? j : -1)).filter((j) => j >= 0);
    dimanches.slice(-4).forEach((j) => attendus.add(j));
    const finsDeMois = dates.map((d, j) => (j === jours - 1 || dates[j + 1].getMonth() !== d.getMonth() ? j : -1)).filter((j) => j >= 0);
    finsDeMois.slice(-12).forEach((j) => attendus.add(j));
    expect(new Set(joursGardes)).toEqual(attendus);
    expect(joursGardes.length).toBe(attendus.size);
    expect(securite.length).toBeGreaterThan(0);
    expect(securite.every((f) => fin - f.ms < 30 * JOUR_MS)).toBe(true);
    expect(securite.length).toBe(3); // every tenth day: days 533, 523, 513 are within 30 days
  });

  it('ne retire jamais un nom qui n’est pas de cette fonction', () => {
    const maintenant = local(2026, 12, 14, 12);
    const vieux = nomFichierAuto(local(2020, 1, 1), 'auto');
    const noms = [
      'fsv-sauvegarde-1577836800000.korval.json',
      'notes.txt',
      '../fsv-sauvegarde-1-auto.korval.json',
      nomFichierAuto(local(2025, 1, 1), 'securite'),
      nomFichierAuto(local(2026, 12, 14, 8), 'auto'),
      nomFichierAuto(local(2026, 12, 14, 9), 'auto'),
      vieux,
    ];
    expect(fichiersARetirer(noms, maintenant)).toEqual([
      nomFichierAuto(local(2025, 1, 1), 'securite'),
      nomFichierAuto(local(2026, 12, 14, 8), 'auto'),
    ]);
  });
});

describe('noms et textes', () => {
  it('lit ses propres noms, et eux seuls', () => {
    expect(lireNomAuto(nomFichierAuto(1796128379482, 'securite'))).toEqual({
      nom: 'fsv-sauvegarde-1796128379482-securite.korval.json',
      ms: 1796128379482,
      nature: 'securite',
    });
    for (const nom of [
      'fsv-sauvegarde-1796128379482.korval.json',
      'fsv-sauvegarde-1-auto.korval.json.part',
      'x/fsv-sauvegarde-1-auto.korval.json',
    ])
      expect(lireNomAuto(nom)).toBeNull();
  });

  it('dit la dernière sauvegarde et avertit après 7 jours', () => {
    const ms = local(2026, 12, 7, 9, 5);
    expect(texteDerniereSauvegarde({ ms, dossier: '/home/awa/Documents/KORVAL Festivo Pro/Sauvegardes' })).toBe(
      'Dernière sauvegarde : 07/12/2026 à 09:05, dans /home/awa/Documents/KORVAL Festivo Pro/Sauvegardes',
    );
    expect(texteDerniereSauvegarde(null)).toBe('Dernière sauvegarde : aucune');
    expect(sauvegardeEnRetard({ ms, dossier: '' }, ms + 7 * JOUR_MS)).toBe(false);
    expect(sauvegardeEnRetard({ ms, dossier: '' }, ms + 7 * JOUR_MS + 1)).toBe(true);
    expect(sauvegardeEnRetard(null, ms)).toBe(true);
  });
});
