import { describe, expect, it } from 'vitest';
import { renderToStaticMarkup } from 'react-dom/server';
import { Icone } from './Icone';

describe('Icone', () => {
  it.each([
    [<Icone nom="journal" />, 'src="icones/journal.svg" width="20" height="20"'],
    [<Icone nom="chevron-gauche.svg" taille={32} />, 'src="icones/chevron-gauche.svg" width="32" height="32"'],
  ])('draws a decorative square image relative to the page', (element, attendu) => {
    const html = renderToStaticMarkup(element);
    expect(html).toContain(attendu);
    expect(html).toContain('alt=""');
    expect(html).toContain('aria-hidden="true"');
    expect(html).toContain('class="korval-icone"');
  });
});
