import { renderToStaticMarkup } from 'react-dom/server';
import { describe, expect, it } from 'vitest';
import type { EntreeJournal } from '../data/modele/types';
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
    for (const col of ['Horodatage UTC', 'Utilisateur', 'Action', 'Cible', 'Empreinte']) expect(html).toContain(`<th>${col}</th>`);
    expect(html.match(/<tr>/g)).toHaveLength(81);
    expect(html).toContain('<td>2026-12-01 12:33:00</td>');
    expect(html).toContain('>abcdef012345</td>');
    expect(html).not.toContain('secret-');
    expect(html).not.toContain('resultat-journal');
  });
});
