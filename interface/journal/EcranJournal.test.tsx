// Times are read in Brazzaville (UTC+1, no daylight saving), as the device would.
process.env.TZ = 'Africa/Brazzaville';
import { renderToStaticMarkup } from 'react-dom/server';
import { describe, expect, it } from 'vitest';
import type { EntreeJournal } from '../data/modele/types';
import { module1, MODULES } from '../data/modules/index';
import { cibleAffichee, cleAffichee, heureLocale } from './affichage';
import { EcranJournal } from './EcranJournal';

const entree = (i: number): EntreeJournal => ({
  id: `id-${i}`,
  horodatage: `2026-12-01T12:33:${String(i % 60).padStart(2, '0')}.283Z`,
  utilisateur: 'awa',
  action: 'MODIFICATION',
  cible: `evenements_devis:${i}`,
  details: `secret-${i}`,
  hash_precedent: '0'.repeat(64),
  hash_courant: `abcdef012345${String(i).padStart(52, '9')}`,
});

describe('journal screen', () => {
  it('shows the title, the button and at most 80 rows without details', () => {
    const html = renderToStaticMarkup(<EcranJournal entrees={Array.from({ length: 90 }, (_, i) => entree(i))} />);
    expect(html).toContain('data-testid="ecran-journal"');
    expect(html).toContain('Journal d&#x27;audit chaîné (SHA-256)');
    expect(html).toContain('data-testid="btn-verifier-journal"');
    expect(html).toContain('Vérifier l&#x27;intégrité SHA-256');
    for (const col of ['Date et heure', 'Utilisateur', 'Action', 'Cible', 'Empreinte']) expect(html).toContain(`<th>${col}</th>`);
    expect(html.match(/<tr>/g)).toHaveLength(81);
    expect(html).toContain('>01/12/2026 13:33:00</td>');
    expect(html).toContain('>Événements · 0</td>');
    expect(html).toContain('>abcdef012345</td>');
    expect(html).not.toContain('secret-');
    expect(html).not.toContain('resultat-journal');
  });
});

describe('audit entries as they read', () => {
  const cles = { 'evenements_devis:f-1': 'EVE-2026-011' };
  it.each([
    ['evenements_devis:f-1', 'Événements · EVE-2026-011'],
    ['evenements_devis:f-2', 'Événements · f-2'],
    ['service_salle_livraisons', MODULES[3].nomCourt],
    ['appareil_maitre', 'appareil_maitre'],
    ['awa', 'awa'],
    ['inconnue:x', 'inconnue:x'],
  ])('target %j reads %j', (cible, attendu) => expect(cibleAffichee(cible, cles)).toBe(attendu));

  it.each([
    ['2026-12-01T12:33:14.283Z', '01/12/2026 13:33:14'],
    ['2026-12-31T23:30:00.000Z', '01/01/2027 00:30:00'],
    ['pas une date', 'pas une date'],
  ])('time %j reads %j in local time', (h, attendu) => expect(heureLocale(h)).toBe(attendu));

  it("takes the record's key from its module's first list column", () => {
    expect(cleAffichee(module1, { numero_evenement: 'EVE-2026-011' })).toBe('EVE-2026-011');
    expect(cleAffichee(module1, { numero_evenement: '  ' })).toBeNull();
    expect(cleAffichee(module1, undefined)).toBeNull();
  });
});
